// The delivery slip, line by line, as the courier and the kitchen read it:
// who took and who carries the order, when, from which marketplace, where to
// (or that it is collected at the counter), how it is paid, every item with
// its observations, and the total.
#include "client/slip/SlipLayout.h"

#include "platform/ControlCharacters.h"
#include "platform/Formats.h"

namespace SlipLayout {

namespace {

constexpr int kLargura = 42;
const QChar kEsc(27);

// Only a to z: the printers' code pages and the suite's slips leave accented
// letters as they are.
QString maiusculas(QString texto)
{
    // "São João" becomes "SãO JOãO": only the plain letters move, each by the fixed distance
    // between the two cases.
    for (QChar& c : texto)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return texto;
}

// Shorter texts pass unchanged; the excess of a longer one is dropped without a mark.
QString corta(const QString& texto, int n = kLargura)
{
    return texto.left(n);
}

bool vazio(const QString& texto)
{
    return Consiste::EmptyString(texto);
}

// Every text the slip takes from the store's data: its control characters
// would reach the printer as commands.
QString dado(const platform::MemTable& tabela, const char* campo)
{
    return platform::printable(tabela.asString(QLatin1String(campo)));
}

QString valor(double numero)
{
    return platform::formatFloat(QStringLiteral("0.00"), numero);
}

// An observation list "; "-separated parts, each ended by ";": one line per
// part, every part after the first under " * ".
QString linhasObservacao(QString observacao, const QString& prefixo)
{
    // The closing ";" goes first, or the replacement below would turn it into an empty " * " line
    // at the end.
    if (observacao.contains(u';') && observacao.endsWith(u';'))
        observacao.chop(1);
    // With the prefix " * ", "A;B;" becomes " * A;" and " * B" on two lines. The continuation mark
    // is fixed, so the parts after the first do not take the wider prefix of a promotion item.
    observacao.replace(QStringLiteral(";"), QStringLiteral(";\n * "));
    return prefixo + observacao;
}

// Collects the slip as one growing string of lines and printer commands. It keeps a reference to
// the messages, which must outlive it.
class Slip {
public:
    Slip(const Vor_msg::TMessages& mensagens) : m_msg(mensagens) {}

    void linha(const QString& texto)
    {
        m_texto += texto;
        m_texto += u'\n';
    }
    void tracos(int n = kLargura) { linha(Consiste::Replicate(u'-', n)); }
    // Appends ESC and one letter without a line end, so the command stands at the start of
    // whatever line follows.
    void controle(char letra)
    {
        m_texto += kEsc;
        m_texto += QLatin1Char(letra);
    }
    // True only when the command was the last thing written: linha() ends in a line feed, so one
    // line after the command makes this false.
    bool terminaCom(char letra) const
    {
        return m_texto.size() >= 2 && m_texto.at(m_texto.size() - 2) == kEsc && m_texto.back() == QLatin1Char(letra);
    }
    // Needs a text that is not empty; the caller checks terminaCom() first, which guarantees it.
    void trocaUltimaLetra(char letra) { m_texto.back() = QLatin1Char(letra); }
    QString M(const char* chave) const { return m_msg.Msg(QLatin1String(chave)); }
    const QString& texto() const { return m_texto; }

private:
    const Vor_msg::TMessages& m_msg;
    QString m_texto;
};

} // namespace

// Builds the slip from top to bottom in one pass over its sections. The tables are not const
// because reading moves their cursors: the address table stays on its first row, payments are
// walked twice and items once. The totals depend on the item loop, so the discount, fee and total
// lines must come after it.
QString texto(platform::MemTable& endereco, platform::MemTable& itens, platform::MemTable& recebimento,
              const Vor_msg::TMessages& mensagens, const Contexto& contexto)
{
    const QString padraoData = QStringLiteral("dd/mm/yyyy hh:nn:ss");
    const bool fiscal = contexto.utilizaImpFis;
    endereco.first();
    // Reads the current row at each call, so nothing below may move the cursor of `endereco`.
    const auto H = [&](const char* campo) { return dado(endereco, campo); };

    Slip s(mensagens);

    // --- who and when --------------------------------------------------------
    s.linha(Consiste::Centraliza(s.M("TITULO"), kLargura));
    s.tracos();
    s.linha(s.M("OPERADOR") + u' ' + H("CDOPERADOR"));
    s.linha(corta(s.M("ENTREGADOR") + u' ' + H("CDVENDEDOR") + QStringLiteral(" - ") + H("NMRAZSOCVEN")));
    // Only the first number that is filled in gets printed, in this order of preference; with none
    // there is no telephone line.
    for (const char* telefone : {"NRCELULARVEN", "NRTELEVEN", "NRTELRESIVEN"}) {
        if (!vazio(H(telefone))) {
            s.linha(s.M("TEL_ENTREG") + u' ' + H(telefone));
            break;
        }
    }
    s.linha(s.M("EMISSAO") + QStringLiteral("  ") + platform::formatDateTime(padraoData, contexto.emissao));
    // The prefix is taken off for reading: "DLV_123" prints as "123".
    s.linha(s.M("PEDIDO") + QStringLiteral("   ") + H("DSCOMANDAVND").remove(QStringLiteral("DLV_")));

    // A date of 2000 or before is no schedule (the zero date is 1899).
    const QDateTime agendada = endereco.asDateTime(QStringLiteral("DTHRAGENDADA"));
    // An invalid date gets a year that fails the test below, so the slip shows the label alone
    // instead of a made-up moment.
    const int anoAgendado = agendada.isValid() ? agendada.date().year() : 1899;
    if (!vazio(H("DTHRAGENDADA")) && anoAgendado > 2000)
        s.linha(s.M("DTENTREGA") + QStringLiteral("  ") + platform::formatDateTime(padraoData, agendada));
    else
        s.linha(s.M("DTENTREGA"));

    // --- marketplace ---------------------------------------------------------
    if (!fiscal)
        s.controle('F');
    const QString origem = H("IDORIGEMVENDA");
    const QString externo = H("NRCOMANDAEXT");
    const QString dsConsumidor = H("DSCONSUMIDOR");
    const bool temExterno = !vazio(externo);
    // The whole origin must be equal here, while contem() accepts its part anywhere in the origin,
    // with the same case.
    const auto e = [&](const char* nome) { return origem == QLatin1String(nome); };
    const auto contem = [&](const char* parte) { return origem.contains(QLatin1String(parte), Qt::CaseSensitive); };
    if ((e("DLV_IFO") || e("DLV_SPO")) && temExterno)
        s.linha(QStringLiteral(" Ifood:") + QStringLiteral("    ") + externo);
    // The one marketplace line that also prints without an external number, as long as there is a
    // consumer name.
    if (e("DLV_UBR") && (temExterno || !vazio(dsConsumidor)))
        s.linha(QStringLiteral(" UBER EATS:") + u' ' + externo + QStringLiteral("  ") + dsConsumidor);
    if (e("DLV_ORD") && temExterno)
        s.linha(QStringLiteral(" NR. EXTERNO: ") + externo);
    if (e("DLV_RAP") && temExterno)
        s.linha(QStringLiteral(" Rappi: ") + externo);
    if (contem("_4AL") && temExterno)
        s.linha(QStringLiteral(" NR. EXTERNO: ") + externo);
    if (contem("_PED") && temExterno)
        s.linha(QStringLiteral(" Pede Pronto: ") + externo);
    if (e("DLV_99F") && temExterno)
        s.linha(QStringLiteral(" 99Food: ") + QStringLiteral("   ") + externo);
    if (e("DLV_ANT") && temExterno)
        s.linha(QStringLiteral(" Anota Ai: ") + QStringLiteral("   ") + externo);
    // Without a marketplace line the ESC F just written becomes ESC E.
    if (!fiscal) {
        // After a marketplace line the text ends in a line feed, so ESC E is appended instead and
        // that line keeps its ESC F. Either way the consumer line starts in bold.
        if (s.terminaCom('F'))
            s.trocaUltimaLetra('E');
        else
            s.controle('E');
    }

    // --- consumer and address ------------------------------------------------
    const QString nome = vazio(dsConsumidor) ? H("NMCONSUMIDOR") : dsConsumidor;
    s.linha(corta((fiscal ? QString() : QStringLiteral("C")) + s.M("CONSUMIDOR") + u' ' + nome));
    if (!vazio(H("NRCONTATOCON")))
        s.linha(s.M("TELEFONE") + u' ' + H("NRCONTATOCON"));
    s.tracos();

    // Only an exact "N" prints the address. Any other value, blank included, is treated as
    // collected at the counter.
    if (H("IDRETBALLOJA") == QLatin1String("N")) {
        if (!fiscal)
            s.controle('E');
        s.linha(maiusculas(Consiste::Centraliza(corta(s.M("Endereco")), kLargura)));
        s.tracos();
        if (!vazio(H("NMQUADRANTE")))
            s.linha(maiusculas(corta(s.M("Quadrante") + u' ' + H("NMQUADRANTE"))));
        if (!vazio(H("DSAREAATENDVEN")))
            s.linha(maiusculas(s.M("Area") + u' ' + H("DSAREAATENDVEN")));
        const QString numero = H("NRENDECONSCOMAN");
        // The number is joined only when there is one, as in "RUA A - N 10". This line is not cut
        // to 42 columns, nor are the complement, city and reference, so a long address keeps its
        // end.
        s.linha(
            maiusculas(vazio(numero) ? H("DSENDECONSVENDA") : H("DSENDECONSVENDA") + QStringLiteral(" - N ") + numero));
        if (!vazio(H("DSCOMPLENDCOVEN")))
            s.linha(maiusculas(H("DSCOMPLENDCOVEN")));
        s.linha(maiusculas(corta(H("NMBAIRRO") + QStringLiteral(" - ") + s.M("CEP") + u' ' + H("NRCEPCONSVENDA"))));
        s.linha(maiusculas(H("NMMUNICIPIO") + QStringLiteral(" - ") + H("SGESTADO")));
        s.tracos();
        s.linha(maiusculas(corta(s.M("Referencia"))));
        if (!vazio(H("DSREFENDCONSVEN")))
            s.linha(maiusculas(H("DSREFENDCONSVEN")));
        // Ends the bold of the address block, so the payments and items print in normal weight.
        if (!fiscal)
            s.controle('F');
    } else {
        // Collected at the counter: the bold of the consumer line stays on.
        s.linha(QString());
        s.linha(corta(s.M("RETIRAR_BALCAO_LOJA")));
    }
    s.tracos(contexto.tipoImpressora == QLatin1String("17") ? 40 : kLargura);

    if (!vazio(H("DSOBSCOMANDA"))) {
        s.linha(QStringLiteral("OBS.: ") + H("DSOBSCOMANDA"));
        s.tracos();
    }
    // This origin shares the Ifood line above but adds a fixed notice for the staff.
    if (e("DLV_SPO")) {
        s.linha(QStringLiteral("SpoonRocket: Entregador Automatico, nao chamar."));
        s.tracos();
    }

    // --- payments and change -------------------------------------------------
    s.linha(s.M("Form_Pgto"));
    // Formats the row under the payment cursor, so it may only be called inside the loops below.
    // The columns of 29 and 13 add up to the 42 of the slip.
    const auto movimento = [&](const QString& prefixoValor) {
        return Consiste::TamFixo(dado(recebimento, "NMTIPORECE"), 29)
               + Consiste::PadL(prefixoValor + valor(recebimento.asFloat(QStringLiteral("VRMOVIVEND"))), 13);
    };
    // Two passes put the "E" rows before the "S" rows whatever their order in the packet. Rows of
    // another type are not printed.
    for (recebimento.first(); !recebimento.eof(); recebimento.next())
        if (dado(recebimento, "IDTIPOMOVIVE") == QLatin1String("E"))
            s.linha(movimento(QString()));
    bool primeiroTroco = true;
    for (recebimento.first(); !recebimento.eof(); recebimento.next()) {
        if (dado(recebimento, "IDTIPOMOVIVE") != QLatin1String("S"))
            continue;
        // The change heading is written with the first "S" row, so a sale without change has no
        // heading either.
        if (primeiroTroco)
            s.linha(s.M("Troco"));
        primeiroTroco = false;
        s.linha(movimento(QStringLiteral("(-)")));
    }
    s.tracos();

    // --- items ---------------------------------------------------------------
    s.linha(s.M("PRODUTOS"));
    double totalItens = 0, acrescimos = 0;
    for (itens.first(); !itens.eof(); itens.next()) {
        const bool daPromocao = !vazio(dado(itens, "CDPRODPROMOCAO"));
        const double quantidade = itens.asFloat(QStringLiteral("QTPRODVEND"));
        const double unitario = itens.asFloat(QStringLiteral("VRUNITVEND"));
        // Trunc2 is applied to the product alone, before the item's discount comes off. The
        // surcharge is not part of this value; it is gathered in `acrescimos`.
        const double item = Zel_vortane::Trunc2(quantidade * unitario) - itens.asFloat(QStringLiteral("VRDESITVEND"));
        s.linha((daPromocao ? QStringLiteral("   [ ] ") : QStringLiteral("[ ] ")) + corta(dado(itens, "NMPRODUTO")));
        s.linha(Consiste::PadL(platform::formatFloat(QStringLiteral("0.000"), quantidade), 10) + u' '
                + dado(itens, "SGUNIDADE") + QStringLiteral(" X ") + Consiste::PadL(valor(unitario), 6)
                + QStringLiteral("    ") + Consiste::PadL(valor(item), 18));
        const QString prefixo = daPromocao ? QStringLiteral("   * ") : QStringLiteral(" * ");
        for (const char* observacao : {"DSOBSITEMVENDA", "DSOBSPEDDIGITA"}) {
            const QString texto = dado(itens, observacao);
            if (!vazio(texto))
                s.linha(linhasObservacao(texto, prefixo));
        }
        // Sums the same value that was printed on the item's line, so the total agrees with the
        // items shown.
        totalItens += item;
        acrescimos += itens.asFloat(QStringLiteral("VRACRITVEND"));
    }
    s.linha(QString(kLargura, u' '));

    // --- discount, fee, total ------------------------------------------------
    const double desconto = endereco.asFloat(QStringLiteral("VRDESCVENDA"));
    if (desconto > 0)
        s.linha(Consiste::TamFixo(s.M("DESCONTO"), 29) + Consiste::PadL(valor(desconto), 13));
    // Item surcharges are charged under the delivery fee: a fee of 5.00 and surcharges of 2.00
    // print as one line of 7.00.
    const double taxa = endereco.asFloat(QStringLiteral("VRTXSEVENDA")) + acrescimos;
    if (taxa > 0)
        s.linha(Consiste::TamFixo(s.M("TXENTREGA"), 29) + Consiste::PadL(valor(taxa), 13));
    s.tracos();
    // Items of 50.00 with a fee of 7.00 and a discount of 5.00 give 52.00. The fee already holds
    // the surcharges, so they must not be added again here.
    s.linha(Consiste::TamFixo(s.M("TOTAL"), 29)
            + Consiste::PadL(platform::formatFloat(QStringLiteral("#########0.00"), totalItens + taxa - desconto), 13));

    // --- the marketplace number again, in bold, whatever the printer ----------
    const auto numeroExterno = [&] {
        s.tracos();
        s.controle('E');
        s.linha(Consiste::Centraliza(corta(QStringLiteral(" NR. EXTERNO: ") + externo), kLargura));
        s.controle('F');
    };
    // "DLV_ORD" does not contain "_4AL", so at most one of these two tests holds and the number is
    // repeated once.
    if (e("DLV_ORD") && temExterno)
        numeroExterno();
    if (contem("_4AL") && temExterno)
        numeroExterno();

    // The blank lines feed the paper past the last printed line.
    return s.texto() + QStringLiteral("\n\n\n");
}

} // namespace SlipLayout
