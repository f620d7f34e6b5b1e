/*
 * Turns a one-row parameter table into Ajustes and puts the resulting hand-in rule into words.
 */
#include "client/report/CourierReportSettings.h"

#include "platform/MemTable.h"

namespace CourierReport {

namespace {

// An empty table, an absent field and a blank value all give an empty text, so callers handle one
// case.
QString campo(const platform::MemTable& p, const QString& nome)
{
    return !p.isEmpty() && p.hasField(nome) ? p.value(nome).toString().trimmed() : QString();
}

} // namespace

QStringList Ajustes::regra() const
{
    // The second line opens with a minus sign so that, joined to the first, it reads on as the
    // same formula.
    QStringList linhas;
    linhas << (trocoDoEntregador
                   ? QStringLiteral(
                       "A entregar = dinheiro recebido - troco levado (o troco saiu do bolso do entregador)")
                   : QStringLiteral("A entregar = dinheiro recebido (o troco levado saiu do caixa e volta nele)"));
    if (taxaDoEntregador)
        linhas << QStringLiteral("- taxas de entrega (ficam com o entregador)");
    return linhas;
}

int limiteDoParametro(const QVariant& valor)
{
    bool ok = false;
    // " 60 " gives 60; "0", "-5", "abc" and an empty text give 45.
    const int minutos = valor.toString().trimmed().toInt(&ok);
    return ok && minutos > 0 ? minutos : kLimitePadraoMinutos;
}

Ajustes ajustesDe(const platform::MemTable& p)
{
    Ajustes a;
    a.limiteMinutos = limiteDoParametro(campo(p, kCampoLimite));
    // "4, 7,," gives 4 and 7; " , " gives none, and the default list stays.
    QStringList tipos;
    for (const QString& t : campo(p, kCampoTiposDinheiro).split(u',', Qt::SkipEmptyParts))
        if (!t.trimmed().isEmpty())
            tipos << t.trimmed();
    if (!tipos.isEmpty())
        a.tiposDinheiro = tipos;
    // Either letter case counts; any other value means false.
    a.trocoDoEntregador = campo(p, kCampoOrigemTroco).toUpper() == QLatin1String("E");
    a.taxaDoEntregador = campo(p, kCampoTaxaEntregador).toUpper() == QLatin1String("S");
    return a;
}

} // namespace CourierReport
