/*
 * Reads the delivery orders of one branch and store, finds the one the operator typed, and packs
 * orders into the seven-column packet. lojaDosParametros gives the Loja that carregaPedidos binds
 * into its query; localizaPedido searches the resulting list, and pacotePedidosMarcados turns such
 * a list into rows. The flag saida picks the query and the meaning of hora when loading, and
 * decides when packing whether courier and delivery number are sent. Only a counter for connection
 * names lives on between calls.
 */
#include "suite/siblings/PedidosEntrega.h"

#include "contracts/Support.h"
#include "platform/Database.h"
#include "platform/Exceptions.h"
#include "platform/HostPaths.h"

#include <QFileInfo>

namespace Pkg_Kbn07104 {

namespace {

// The orders the delivery board shows (open sale of the branch and store, not
// back yet, ticket open or with the courier), and of those the ones out with
// a courier. One text for SQL Server, Oracle and SQLite.
const QString kPedidosDoQuadro = QStringLiteral(R"(
SELECT VE.NRCOMANDAVND, VE.NRSEQVENDA, CD.NMCONSUMIDOR, VE.DSCOMANDAVND, VE.CDCAIXA,
       VE.DSENDECONSVENDA, VE.DTVENDA, VE.DTSAIDAVENDA, VE.NRENTREGAPEDVND, VE.CDVENDEDOR, VD.NMFANVEN
  FROM VENDA VE LEFT JOIN VENDEDOR VD ON (VD.CDVENDEDOR = VE.CDVENDEDOR), COMANDAVEN CO, CONSUMIDOR CD
 WHERE VE.CDFILIAL = :P_CDFILIAL
   AND VE.CDLOJA = :P_CDLOJA
   AND VE.IDSITUVENDA = 'O'
   AND VE.DTCHEGAVENDA IS NULL
   AND CO.CDFILIAL = VE.CDFILIAL
   AND CO.NRCOMANDA = VE.NRCOMANDAVND
   AND CO.DSCOMANDA = VE.DSCOMANDAVND
   AND CO.IDSTCOMANDA IN ('P', '5')
   AND CD.CDCLIENTE = VE.CDCLIENTE
   AND CD.CDCONSUMIDOR = VE.CDCONSUMIDOR
 ORDER BY VE.NRCOMANDAVND
)");

// An order that is back (arrival time written) but whose ticket is still open
// is listed too: its closing stopped halfway, and only here can it be finished.
const QString kEntregasEmRota = QStringLiteral(R"(
SELECT VE.NRCOMANDAVND, VE.NRSEQVENDA, CD.NMCONSUMIDOR, VE.DSCOMANDAVND, VE.CDCAIXA,
       VE.DSENDECONSVENDA, VE.DTSAIDAVENDA, VE.DTCHEGAVENDA, VE.NRENTREGAPEDVND, VE.CDVENDEDOR, VD.NMFANVEN
  FROM VENDA VE LEFT JOIN VENDEDOR VD ON (VD.CDVENDEDOR = VE.CDVENDEDOR), COMANDAVEN CO, CONSUMIDOR CD
 WHERE VE.CDFILIAL = :P_CDFILIAL
   AND VE.CDLOJA = :P_CDLOJA
   AND VE.IDSITUVENDA = 'O'
   AND VE.DTSAIDAVENDA IS NOT NULL
   AND VE.NRENTREGAPEDVND IS NOT NULL
   AND CO.CDFILIAL = VE.CDFILIAL
   AND CO.NRCOMANDA = VE.NRCOMANDAVND
   AND CO.DSCOMANDA = VE.DSCOMANDAVND
   AND CO.IDSTCOMANDA IN ('P', '5')
   AND CD.CDCLIENTE = VE.CDCLIENTE
   AND CD.CDCONSUMIDOR = VE.CDCONSUMIDOR
 ORDER BY VE.NRENTREGAPEDVND, VE.NRCOMANDAVND
)");

const QString kArquivoParametros = QStringLiteral("PARAMETROSZEL.CDS");

// Takes the field from the first row. The row count is tested with the field, so row 0 is not
// asked of an empty packet, and a file without rows raises the same message as one without the
// column. A field that is there but blank passes and gives an empty string.
QString campo(const platform::DataPacket& p, const QString& nome, const QString& arquivo)
{
    if (p.fieldIndex(nome) < 0 || p.rowCount() == 0)
        throw platform::Exception(QStringLiteral("O arquivo de parâmetros %1 não tem o campo %2.").arg(arquivo, nome));
    return p.value(0, nome).toString().trimmed();
}

QString semZerosAEsquerda(const QString& texto)
{
    qsizetype i = 0;
    // Stops before the last character, so "0042" becomes "42" but "000" becomes "0", not an empty
    // string. For empty text the signed bound is -1 and the loop does not run.
    while (i < texto.size() - 1 && texto.at(i) == u'0')
        ++i;
    return texto.mid(i);
}

platform::FieldDef texto(const char* nome, int tamanho)
{
    return platform::makeField(QString::fromLatin1(nome), platform::FieldType::Text, tamanho);
}

} // namespace

Loja lojaDosParametros()
{
    const QString arquivo = platform::hostSettingsFile(kArquivoParametros);
    if (!QFileInfo::exists(arquivo))
        throw platform::Exception(QStringLiteral("Arquivo de parâmetros %1 não encontrado.").arg(arquivo));
    const platform::DataPacket p = platform::DataPacket::loadFromFile(arquivo);
    return Loja{campo(p, QStringLiteral("CDFILIAL"), arquivo), campo(p, QStringLiteral("CDLOJA"), arquivo)};
}

QList<PedidoEntrega> carregaPedidos(bool saida, const Loja& loja)
{
    static int sequencia = 0;
    // The counter gives each call a connection name of its own, "Pkg_Kbn07104_1", then
    // "Pkg_Kbn07104_2", so that two loads do not share one name.
    platform::Connection conexao(QStringLiteral("Pkg_Kbn07104_%1").arg(++sequencia));
    conexao.setConnectionString(Geralzel::_GetStringConexZel(QString()));
    conexao.open();
    Zel_vortane::SetADODBSession(conexao);

    platform::Query q(conexao, QStringLiteral("adqPedidosEntrega"));
    q.setSql(saida ? kPedidosDoQuadro : kEntregasEmRota);
    q.setParam(QStringLiteral("P_CDFILIAL"), loja.cdFilial);
    q.setParam(QStringLiteral("P_CDLOJA"), loja.cdLoja);
    q.open();
    // The rows are taken into the packet before the query closes; the loop below reads from the
    // packet alone.
    const platform::DataPacket p = q.packet();
    q.close();

    QList<PedidoEntrega> pedidos;
    pedidos.reserve(p.rowCount());
    auto txt = [&](int linha, const char* nome) { return p.value(linha, QLatin1String(nome)).toString().trimmed(); };
    for (int i = 0; i < p.rowCount(); ++i) {
        PedidoEntrega e;
        e.nrComanda = txt(i, "NRCOMANDAVND");
        e.nrSeqVenda = txt(i, "NRSEQVENDA");
        e.nmConsumidor = txt(i, "NMCONSUMIDOR");
        e.dsComanda = txt(i, "DSCOMANDAVND");
        e.cdCaixa = txt(i, "CDCAIXA");
        e.endereco = txt(i, "DSENDECONSVENDA");
        e.hora = p.value(i, saida ? QStringLiteral("DTVENDA") : QStringLiteral("DTSAIDAVENDA")).toDateTime();
        // An order counts as out once its departure time is written; a null there converts to an
        // invalid date. The arrival query already demands that time.
        e.saiu = p.value(i, QStringLiteral("DTSAIDAVENDA")).toDateTime().isValid();
        // Only the arrival query selects DTCHEGAVENDA, so saida is tested first and the column is
        // not asked for on departures.
        e.aguardaFechamento = !saida && p.value(i, QStringLiteral("DTCHEGAVENDA")).toDateTime().isValid();
        // A sale with a courier code but no departure time yet keeps these three fields empty.
        if (e.saiu) {
            e.nrEntrega = txt(i, "NRENTREGAPEDVND");
            e.cdVendedor = txt(i, "CDVENDEDOR");
            e.nmVendedor = txt(i, "NMFANVEN");
        }
        pedidos << e;
    }
    return pedidos;
}

QString rotuloDoPedido(const QString& dsComanda)
{
    // Both prefixes have four characters, which is what mid(4) relies on: "DLV_1001" gives "1001".
    // A prefix of another length would need its own cut. The comparison is case-sensitive, and a
    // label with neither prefix comes back whole.
    for (const char* prefixo : {"DLV_", "ENC_"})
        if (dsComanda.startsWith(QLatin1String(prefixo)))
            return dsComanda.mid(4);
    return dsComanda;
}

int localizaPedido(const QList<PedidoEntrega>& pedidos, const QString& digitado)
{
    const QString d = digitado.trimmed();
    if (d.isEmpty())
        return -1;
    // Labels are tried over the whole list before any number is. Typing "1001" therefore finds the
    // order labelled "DLV_1001" even when an earlier row has 1001 as its order number. If several
    // rows match, the first one wins.
    for (int i = 0; i < pedidos.size(); ++i)
        if (d.compare(pedidos.at(i).dsComanda, Qt::CaseInsensitive) == 0
            || d.compare(rotuloDoPedido(pedidos.at(i).dsComanda), Qt::CaseInsensitive) == 0)
            return i;
    // Both sides lose their leading zeros, so "42" finds a stored "0042" and the other way round.
    // The comparison is of text, so input that is not a number simply matches nothing here.
    const QString numero = semZerosAEsquerda(d);
    for (int i = 0; i < pedidos.size(); ++i)
        if (!pedidos.at(i).nrComanda.isEmpty() && semZerosAEsquerda(pedidos.at(i).nrComanda) == numero)
            return i;
    return -1;
}

// The order of these fields is a contract with pacotePedidosMarcados, whose rows are filled by
// position.
QList<platform::FieldDef> camposPedidosMarcados()
{
    return {texto("NRCOMANDA", 10),       texto("NRSEQVENDA", 10), texto("NMCONSUMIDOR", 50), texto("CDVENDEDOR", 4),
            texto("NRENTREGAPEDVND", 10), texto("DSCOMANDA", 50),  texto("CDCAIXA", 3)};
}

platform::DataPacket pacotePedidosMarcados(const QList<PedidoEntrega>& pedidos, bool saida)
{
    QList<QVariantList> linhas;
    linhas.reserve(pedidos.size());
    // Values go in by position, so this list and camposPedidosMarcados must change together. On
    // departures the courier and delivery slots are still filled, with empty strings, to keep the
    // later columns in place.
    for (const PedidoEntrega& e : pedidos)
        linhas << QVariantList{e.nrComanda,
                               e.nrSeqVenda,
                               e.nmConsumidor,
                               saida ? QString() : e.cdVendedor,
                               saida ? QString() : e.nrEntrega,
                               e.dsComanda,
                               e.cdCaixa};
    return platform::DataPacket(camposPedidosMarcados(), linhas);
}

} // namespace Pkg_Kbn07104
