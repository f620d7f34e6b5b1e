#include "client/report/CourierReport.h"

#include "platform/Formats.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace CourierReport {

namespace {

// The screen hides the delivery prefix of an order label.
QString semPrefixo(const QString& rotulo)
{
    if (rotulo.startsWith(QLatin1String("DLV_")) || rotulo.startsWith(QLatin1String("ENC_")))
        return rotulo.mid(4);
    return rotulo;
}

qint64 centavos(const QVariant& v)
{
    return std::llround(v.toDouble() * 100.0);
}

class Linha {
public:
    Linha(const platform::DataPacket& p, const QVariantList& l) : m_p(&p), m_l(&l) {}
    QVariant campo(const char* nome) const
    {
        const int i = m_p->fieldIndex(QLatin1String(nome));
        return i >= 0 && i < m_l->size() ? m_l->at(i) : QVariant();
    }
    QString texto(const char* nome) const { return campo(nome).toString().trimmed(); }
    QDateTime hora(const char* nome) const { return campo(nome).toDateTime(); }

private:
    const platform::DataPacket* m_p;
    const QVariantList* m_l;
};

// Lateness of one order: its own time, or the time out so far.
void marcaAtraso(Pedido& p, qint64 limite, const QDateTime& agora)
{
    if (!p.saida.isValid() || p.inconsistente())
        return;
    const qint64 fora = p.saida.secsTo(p.emRota() ? agora : p.fim());
    if (fora > limite) {
        p.atrasado = true;
        p.minutosAlem = int((fora - limite + 59) / 60);
    }
}

void resume(Entregador& e, const Ajustes& a)
{
    std::sort(e.viagens.begin(), e.viagens.end(), [](const Viagem& x, const Viagem& y) {
        return x.saida != y.saida ? x.saida < y.saida : x.entrega < y.entrega;
    });
    QList<qint64> tempos;
    for (Viagem& v : e.viagens) {
        for (Pedido& p : v.pedidos)
            p.formas.sort();
        if (v.emRota())
            ++e.emRota;
        else if (v.inconsistente())
            ++e.inconsistentes;
        else if (const auto s = v.segundos())
            tempos << *s;
        for (const Pedido& p : v.pedidos)
            e.atrasados += p.atrasado ? 1 : 0;
    }
    std::sort(e.formas.begin(), e.formas.end(), [](const Forma& x, const Forma& y) { return x.codigo < y.codigo; });
    e.aEntregarCentavos = e.dinheiroCentavos - (a.trocoDoEntregador ? e.trocoCentavos : 0)
                          - (a.taxaDoEntregador ? e.taxasCentavos : 0);
    if (tempos.isEmpty())
        return;
    std::sort(tempos.begin(), tempos.end());
    const qsizetype n = tempos.size();
    e.menor = tempos.first();
    e.maior = tempos.last();
    e.mediana = n % 2 ? tempos.at(n / 2) : (tempos.at(n / 2 - 1) + tempos.at(n / 2)) / 2;
    qint64 soma = 0;
    for (qint64 t : tempos)
        soma += t;
    e.media = (soma + n / 2) / n;
}

} // namespace

bool Viagem::emRota() const
{
    return std::any_of(pedidos.begin(), pedidos.end(), [](const Pedido& p) { return p.emRota(); });
}

bool Viagem::inconsistente() const
{
    return std::any_of(pedidos.begin(), pedidos.end(), [](const Pedido& p) { return p.inconsistente(); });
}

bool Viagem::encerradaNoFechamento() const
{
    return std::any_of(pedidos.begin(), pedidos.end(), [](const Pedido& p) { return p.encerradoNoFechamento(); });
}

bool Viagem::atrasada() const
{
    return std::any_of(pedidos.begin(), pedidos.end(), [](const Pedido& p) { return p.atrasado; });
}

int Viagem::minutosAlem() const
{
    int m = 0;
    for (const Pedido& p : pedidos)
        m = std::max(m, p.minutosAlem);
    return m;
}

std::optional<qint64> Viagem::segundos() const
{
    if (emRota() || inconsistente() || !saida.isValid() || !fim.isValid())
        return std::nullopt;
    return saida.secsTo(fim);
}

Entregador Relatorio::total() const
{
    Entregador t;
    t.nome = QStringLiteral("Total");
    QMap<QString, Forma> formas;
    for (const Entregador& e : entregadores) {
        t.pedidos += e.pedidos;
        t.emRota += e.emRota;
        t.atrasados += e.atrasados;
        t.inconsistentes += e.inconsistentes;
        t.dinheiroCentavos += e.dinheiroCentavos;
        t.trocoCentavos += e.trocoCentavos;
        t.taxasCentavos += e.taxasCentavos;
        t.valorPedidosCentavos += e.valorPedidosCentavos;
        t.aEntregarCentavos += e.aEntregarCentavos;
        for (const Forma& f : e.formas) {
            Forma& s = formas[f.codigo];
            s.codigo = f.codigo;
            s.nome = f.nome;
            s.dinheiro = f.dinheiro;
            s.quantidade += f.quantidade;
            s.centavos += f.centavos;
        }
    }
    t.formas = formas.values();
    return t;
}

Relatorio monta(const platform::DataPacket& vendedores, const platform::DataPacket& vendas, const QString& filial,
                const QString& loja, const QDate& de, const QDate& ate, const Ajustes& ajustes,
                const QDateTime& agora)
{
    Relatorio r;
    r.filial = filial;
    r.loja = loja;
    r.de = de;
    r.ate = ate;
    r.ajustes = ajustes;
    r.emitidoEm = agora;

    QMap<QString, Entregador> porCodigo;
    for (const QVariantList& l : vendedores.rows()) {
        const Linha linha(vendedores, l);
        Entregador e;
        e.codigo = linha.texto("CDVENDEDOR");
        e.nome = linha.texto("NMFANVEN");
        porCodigo.insert(e.codigo, e);
    }

    // The rows in the order the sales left, so that the movements of a
    // restaurant sale made of two sales go with the first one.
    QList<Linha> linhas;
    for (const QVariantList& l : vendas.rows())
        linhas.append(Linha(vendas, l));
    std::stable_sort(linhas.begin(), linhas.end(), [](const Linha& a, const Linha& b) {
        const QDateTime sa = a.hora("DTSAIDAVENDA"), sb = b.hora("DTSAIDAVENDA");
        if (sa != sb)
            return sa < sb;
        // Sale numbers as numbers, padded or not.
        const auto chave = [](const Linha& l) {
            const QString venda = l.texto("NRSEQVENDA");
            return std::make_tuple(l.texto("CDCAIXA"), venda.size(), venda);
        };
        return chave(a) < chave(b);
    });

    struct Onde {
        QString codigo;
        qsizetype viagem = 0, pedido = 0;
    };
    QHash<QString, QHash<QString, qsizetype>> viagemDe;   // courier → trip key → index
    QHash<QString, Onde> pedidoDe;                        // register/sale → its order
    QHash<QString, Onde> vendaRestDe;                     // restaurant sale → its first order
    QSet<QString> movimentos;                             // restaurant sale/movement counted
    QHash<QString, QHash<QString, qsizetype>> formaDe;    // courier → receipt type → index

    for (const Linha& linha : linhas) {
        const QString codigo = linha.texto("CDVENDEDOR");
        const QString chaveVenda = linha.texto("CDCAIXA") + u'/' + linha.texto("NRSEQVENDA");
        Entregador& e = porCodigo[codigo];
        if (e.codigo.isEmpty() && e.nome.isEmpty()) {
            // A courier who left in the period but is no longer offered (or none).
            e.codigo = codigo;
            e.nome = codigo.isEmpty() ? QStringLiteral("(sem entregador)") : linha.texto("NMFANVEN");
        }

        if (!pedidoDe.contains(chaveVenda)) {
            Pedido p;
            p.rotulo = semPrefixo(linha.texto("DSCOMANDAVND"));
            p.caixa = linha.texto("CDCAIXA");
            p.venda = linha.texto("NRSEQVENDA");
            p.vendaRest = linha.texto("NRVENDAREST");
            p.saida = linha.hora("DTSAIDAVENDA");
            p.chegada = linha.hora("DTCHEGAVENDA");
            p.fechamento = linha.hora("DTFECHAMENTO");
            p.taxaCentavos = centavos(linha.campo("VRTXSEVENDA"));
            marcaAtraso(p, qint64(ajustes.limiteMinutos) * 60, agora);

            const QString entrega = linha.texto("NRENTREGAPEDVND");
            const QString chave = entrega.isEmpty() ? u'#' + chaveVenda : entrega;
            auto& indices = viagemDe[codigo];
            if (!indices.contains(chave)) {
                Viagem v;
                v.entrega = entrega;
                v.saida = p.saida;
                indices.insert(chave, e.viagens.size());
                e.viagens << v;
            }
            const qsizetype iv = indices.value(chave);
            Viagem& v = e.viagens[iv];
            if (p.saida.isValid() && (!v.saida.isValid() || p.saida < v.saida))
                v.saida = p.saida;
            v.pedidos << p;
            // Out while any of its orders is out; else its last end.
            v.fim = QDateTime();
            if (!v.emRota())
                for (const Pedido& q : v.pedidos)
                    v.fim = v.fim.isValid() ? std::max(v.fim, q.fim()) : q.fim();
            ++e.pedidos;
            e.taxasCentavos += p.taxaCentavos;
            const Onde onde{codigo, iv, v.pedidos.size() - 1};
            pedidoDe.insert(chaveVenda, onde);
            if (!p.vendaRest.isEmpty() && !vendaRestDe.contains(p.vendaRest))
                vendaRestDe.insert(p.vendaRest, onde);
        }

        // The movement, once per restaurant sale, with its first order.
        const QString mov = linha.texto("NRSEQMOVDLV");
        const QString vendaRest = linha.texto("NRVENDAREST");
        if (mov.isEmpty() || movimentos.contains(vendaRest + u'/' + mov))
            continue;
        movimentos.insert(vendaRest + u'/' + mov);
        const Onde onde = vendaRestDe.value(vendaRest, pedidoDe.value(chaveVenda));
        Entregador& dono = porCodigo[onde.codigo];
        Pedido& p = dono.viagens[onde.viagem].pedidos[onde.pedido];
        const QString tipo = linha.texto("IDTIPOMOVIVEDLV");
        const qint64 c = centavos(linha.campo("VRMOVIVENDDLV"));
        if (tipo == QLatin1String("S")) {
            p.trocoCentavos += c;
            dono.trocoCentavos += c;
            dono.valorPedidosCentavos -= c;
            continue;
        }
        if (tipo != QLatin1String("E") && tipo != QLatin1String("T"))
            continue;   // no other kind counts
        const bool ehDinheiro = ajustes.ehDinheiro(linha.texto("IDTIPORECE"));
        p.recebidoCentavos += c;
        dono.valorPedidosCentavos += c;
        if (ehDinheiro) {
            p.dinheiroCentavos += c;
            dono.dinheiroCentavos += c;
        }
        const QString cdTipo = linha.texto("CDTIPORECE");
        const QString nome = linha.texto("NMTIPORECE").isEmpty() ? cdTipo : linha.texto("NMTIPORECE");
        if (!p.formas.contains(nome))
            p.formas << nome;
        auto& indices = formaDe[onde.codigo];
        if (!indices.contains(cdTipo)) {
            indices.insert(cdTipo, dono.formas.size());
            dono.formas << Forma{cdTipo, nome, ehDinheiro, 0, 0};
        }
        Forma& f = dono.formas[indices.value(cdTipo)];
        ++f.quantidade;
        f.centavos += c;
    }

    for (Entregador& e : porCodigo)
        resume(e, ajustes);
    r.entregadores = porCodigo.values();
    std::stable_sort(r.entregadores.begin(), r.entregadores.end(), [](const Entregador& a, const Entregador& b) {
        return QString::localeAwareCompare(a.nome, b.nome) < 0;
    });
    return r;
}

QString duracao(qint64 segundos)
{
    const qint64 minutos = (segundos + 30) / 60;
    if (minutos < 60)
        return QStringLiteral("%1 min").arg(minutos);
    return QStringLiteral("%1h%2").arg(minutos / 60).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

QString valor(qint64 centavos)
{
    return platform::formatFloat(QStringLiteral("0.00"), double(centavos) / 100.0);
}

QString dinheiro(qint64 centavos)
{
    return QStringLiteral("R$ ") + valor(centavos);
}

} // namespace CourierReport
