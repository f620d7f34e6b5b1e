/*
 * Builds the order document as XML text from four tables, and gives the one-line form of that
 * text. monta cleans column values through texto and writes them with a thin wrapper over
 * QXmlStreamWriter straight into the result string, so line breaks can be added to that string
 * between writer calls. Order, courier and store values come from the row their table stands on,
 * while items and payments are walked row by row. corpo takes the finished text and drops the
 * breaks again.
 */
#include "client/integrations/RoutingDocument.h"

#include "platform/CodePage.h"
#include "platform/ControlCharacters.h"
#include "platform/Formats.h"

#include <QXmlStreamWriter>

namespace RoutingDocument {

namespace {

const QString kQuebra = QStringLiteral("\r\n");

// A column's text as the table gives it: text unchanged, numbers in the
// regional general format, date-times in the default text, null empty. Its
// control characters go (a line break is a blank): the document is one
// line of the integration log per line of its own, and XML 1.0 has no
// place for them.
QString texto(const platform::MemTable& tabela, const char* coluna)
{
    // A closed table or one without rows gives empty text, so monta still writes the element and
    // the tree keeps its shape.
    if (!tabela.active() || tabela.isEmpty())
        return QString();
    return platform::printable(tabela.asString(QLatin1String(coluna)));
}

class Escritor {
public:
    // The writer keeps the pointer and appends as it goes, so the string must outlive it; in monta
    // the string is declared first and so destroyed last.
    explicit Escritor(QString* destino) : m_xml(destino) {}
    void abre(const char* nome) { m_xml.writeStartElement(QLatin1String(nome)); }
    // Takes no name and ends the innermost open element, so calls to abre and fecha must pair up
    // in nesting order.
    void fecha() { m_xml.writeEndElement(); }
    // The writer escapes markup characters, so an ampersand in a customer's name cannot break the
    // tree.
    void valor(const char* nome, const QString& v) { m_xml.writeTextElement(QLatin1String(nome), v); }
    QXmlStreamWriter& xml() { return m_xml; }

private:
    QXmlStreamWriter m_xml;
};

} // namespace

QString monta(const platform::MemTable& rot, platform::MemTable& itens, platform::MemTable& pagamentos,
              const platform::MemTable& entregador, const Relogio& agora)
{
    QString documento;
    Escritor e(&documento);
    e.xml().writeStartDocument();
    documento += kQuebra;

    const auto col = [&rot](const char* coluna) { return texto(rot, coluna); };
    const QString nrComanda = col("NRCOMANDA");

    e.abre("root");
    e.valor("RoteirizadorId", nrComanda);
    e.valor("Id", nrComanda);
    e.valor("Name", col("NMCONSUMIDOR"));
    e.valor("telefone", col("NRTELECONS"));
    e.valor("Rua", col("DSENDECONS"));
    e.valor("Numero", col("NRENDECONS"));
    e.valor("Bairro", col("NMBAIRRO"));
    e.valor("Municipio", col("NMMUNICIPIO"));
    e.valor("Estado", col("SGESTADO"));
    e.valor("CEP", col("NRCEPCONS"));
    e.valor("Origem", col("IDORGCMDVENDA"));
    e.valor("DataHoraPedido", col("DTINCLUSAO"));
    e.valor("DataHoraPronto", platform::dateTimeToStr(agora()));
    e.valor("DataHoraAgendamento", col("DTHRAGENDADA"));
    e.valor("Valor", col("VRENTRADA"));
    e.valor("status", QStringLiteral("tsAtendimento"));
    e.valor("numeroVenda", nrComanda);

    e.abre("entregador");
    e.abre("data");
    e.valor("Id", texto(entregador, "CDROTEIRIZADOR"));
    e.valor("Name", texto(entregador, "NMFANVEN"));
    e.valor("cpf", texto(entregador, "NRINSJURVEN"));
    e.fecha();
    e.fecha();

    e.abre("Rota");
    e.abre("data");
    e.valor("Id", QStringLiteral("1"));
    e.valor("DataHoraInicio", platform::dateTimeToStr(agora()));
    e.valor("Usuario", col("NMCONSUMIDOR"));
    e.fecha();
    e.fecha();

    e.abre("empresa");
    e.abre("data");
    e.valor("Id", QStringLiteral("1"));
    e.valor("Name", col("NMLOJA"));
    e.valor("Mall_id", QStringLiteral("1"));
    e.fecha();
    e.fecha();

    e.abre("ItensPedido");
    if (itens.active()) {
        // texto reads the row the table stands on, so each pass depends on next(); an open table
        // without rows leaves the same empty element as a closed one.
        for (itens.first(); !itens.eof(); itens.next()) {
            e.abre("data");
            e.valor("Id", texto(itens, "NRPRODCOMVEN"));
            e.valor("codigo", texto(itens, "CDPRODUTO"));
            e.valor("Descricao", texto(itens, "NMPRODUTO"));
            e.valor("ValorUnit", texto(itens, "VRPRECCOMVEN"));
            e.valor("Quantidade", texto(itens, "QTPRODCOMVEN"));
            e.valor("ValorTotal", texto(itens, "VRTOTAL"));
            e.valor("Observacao", QStringLiteral("Sem Obs"));
            e.fecha();
        }
    }
    e.fecha();

    e.abre("Pagamentos");
    if (pagamentos.active()) {
        for (pagamentos.first(); !pagamentos.eof(); pagamentos.next()) {
            e.abre("data");
            e.valor("Id", texto(pagamentos, "NRSEQMOVDLV"));
            e.valor("Sequencia", texto(pagamentos, "NRSEQMOVDLV"));
            e.valor("codigo", texto(pagamentos, "CDTIPORECE"));
            e.valor("Descricao", texto(pagamentos, "NMTIPORECE"));
            e.valor("Valor", texto(pagamentos, "VRMOVIVENDDLV"));
            e.valor("troco", QStringLiteral("0"));
            e.valor("tipo", texto(pagamentos, "IDTIPORECE"));
            e.fecha();
        }
    }
    e.fecha();

    e.fecha(); // root; writeEndDocument would add a bare line feed
    // The root's end tag is already complete in the string, so this break falls after it.
    documento += kQuebra;

    // Narrow text in the machine's code page, as the log and the wire get it.
    return platform::fromCodePage(platform::toCodePage(documento));
}

QString corpo(const QString& documento)
{
    QString sem = documento;
    // Puts the declaration and the root element side by side; a carriage return or line feed
    // standing alone would stay.
    sem.remove(kQuebra);
    return sem;
}

} // namespace RoutingDocument
