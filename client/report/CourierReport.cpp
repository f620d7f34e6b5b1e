/*
 * Turns the rows of couriers and sales into a report of couriers, their trips, orders and money,
 * in passes that depend on one another. monta first lists each sale once and notes its movements,
 * then walks the sales by departure to build trips and orders, then adds the movements to the
 * orders they belong to. Trip ends and the figures of each courier, worked out by resume, come
 * last because they need complete orders and sums. Times are compared as millisecond counts and
 * money is summed in whole cents.
 */
#include "client/report/CourierReport.h"

#include "platform/Formats.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace CourierReport {

namespace {

// The screen hides the delivery prefix of an order label.
QString semPrefixo(const QString& rotulo)
{
    // Both prefixes are four characters long, hence the single cut: "DLV_123" shows as "123". One
    // prefix at most is taken off.
    if (rotulo.startsWith(QLatin1String("DLV_")) || rotulo.startsWith(QLatin1String("ENC_")))
        return rotulo.mid(4);
    return rotulo;
}

// Rounds instead of cutting, since a product such as 0.29 * 100 falls just under 29 in binary and
// would lose a cent. A null value counts as 0.
qint64 centavos(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::Double)
        return std::llround(*static_cast<const double*>(v.constData()) * 100.0);
    return std::llround(v.toDouble() * 100.0);
}

// The columns of a packet, looked up once.
class Colunas {
public:
    // Keeps a reference, so the packet must outlive this object.
    explicit Colunas(const platform::DataPacket& p) : m_p(p) {}
    int operator()(const char* nome) const { return m_p.fieldIndex(QLatin1String(nome)); }

private:
    const platform::DataPacket& m_p;
};

// An index outside the row, negative included, gives one shared null value. A column that is not
// there thus reads as empty text, an invalid time or 0 cents; the value is static so that the
// returned reference stays valid.
const QVariant& em(const QVariantList& l, int i)
{
    static const QVariant nada;
    return i >= 0 && i < l.size() ? l.at(i) : nada;
}

// A year of rows: a value of the type asked for is taken as it is, without
// QVariant's general conversion.
QString texto(const QVariantList& l, int i)
{
    // Trimming matters beyond display: these texts serve as courier, trip and sale keys, and
    // blanks around one would split it into two.
    const QVariant& v = em(l, i);
    if (v.metaType().id() == QMetaType::QString)
        return static_cast<const QString*>(v.constData())->trimmed();
    return v.toString().trimmed();
}

QDateTime momento(const QVariantList& l, int i)
{
    const QVariant& v = em(l, i);
    if (v.metaType().id() == QMetaType::QDateTime)
        return *static_cast<const QDateTime*>(v.constData());
    return v.toDateTime();
}

// Lateness of one order: its own time, or the time out so far.
void marcaAtraso(Pedido& p, qint64 limite, qint64 agoraMs)
{
    // Without a departure, or with an end before it, there is no time to judge and the order stays
    // not late.
    if (p.saidaMs == kSemHora || p.inconsistente())
        return;
    const qint64 fora = ((p.emRota() ? agoraMs : p.fimMs()) - p.saidaMs) / 1000;
    if (fora > limite) {
        p.atrasado = true;
        // Rounds up to whole minutes: with a limit of 2400 s, 2401 s gives 1 minute over, 2460 s
        // still 1, and 2461 s gives 2. Exactly 2400 s is not late.
        p.minutosAlem = int((fora - limite + 59) / 60);
    }
}

// Closes one courier's figures. It adds to counters that start at zero, so it must run once per
// courier, after orders and movements are complete.
void resume(Entregador& e, const Ajustes& a)
{
    // kSemHora is the smallest count, so trips without a departure come first; equal departures go
    // by delivery number, compared as text.
    std::sort(e.viagens.begin(), e.viagens.end(), [](const Viagem& x, const Viagem& y) {
        return x.saidaMs != y.saidaMs ? x.saidaMs < y.saidaMs : x.entrega < y.entrega;
    });
    QList<qint64> tempos;
    for (Viagem& v : e.viagens) {
        for (Pedido& p : v.pedidos)
            p.formas.sort();
        // A trip falls in one branch at most: one with an order still out counts as out even if
        // another order is inconsistent. A trip lacking a departure gets no time and enters
        // neither count.
        if (v.emRota())
            ++e.emRota;
        else if (v.inconsistente())
            ++e.inconsistentes;
        else if (const auto s = v.segundos())
            tempos << *s;
        // Late orders count in every trip, including those still out or inconsistent, which give
        // no trip time.
        for (const Pedido& p : v.pedidos)
            e.atrasados += p.atrasado ? 1 : 0;
    }
    std::sort(e.formas.begin(), e.formas.end(), [](const Forma& x, const Forma& y) { return x.codigo < y.codigo; });
    // Stands before the early return below because a courier with no finished trip still has cash
    // to hand in. With 150.00 in cash, 20.00 in change and 15.00 in fees, both settings on give
    // 115.00 and both off give 150.00.
    e.aEntregarCentavos = e.dinheiroCentavos - (a.trocoDoEntregador ? e.trocoCentavos : 0)
                          - (a.taxaDoEntregador ? e.taxasCentavos : 0);
    if (tempos.isEmpty())
        return;
    std::sort(tempos.begin(), tempos.end());
    const qsizetype n = tempos.size();
    e.menor = tempos.first();
    e.maior = tempos.last();
    // Needs the sorted list. An even count takes the mean of the middle two: 600 and 900 give 750,
    // with any half second dropped.
    e.mediana = n % 2 ? tempos.at(n / 2) : (tempos.at(n / 2 - 1) + tempos.at(n / 2)) / 2;
    qint64 soma = 0;
    for (qint64 t : tempos)
        soma += t;
    // Adding half the count rounds to the nearest second: 10 and 11 give (21 + 1) / 2 = 11.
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

// True as soon as one order ended by its ticket's closing, even while another order of the trip is
// still out.
bool Viagem::encerradaNoFechamento() const
{
    return std::any_of(pedidos.begin(), pedidos.end(), [](const Pedido& p) { return p.encerradoNoFechamento(); });
}

bool Viagem::atrasada() const
{
    return std::any_of(pedidos.begin(), pedidos.end(), [](const Pedido& p) { return p.atrasado; });
}

// Gives 0 when no order is late, since the minutes are filled in together with the late mark.
int Viagem::minutosAlem() const
{
    int m = 0;
    for (const Pedido& p : pedidos)
        m = std::max(m, p.minutosAlem);
    return m;
}

std::optional<qint64> Viagem::segundos() const
{
    // The longest an order of it was out: the orders of a trip leave
    // together, and so the trip is late exactly when one of them is.
    if (emRota() || inconsistente() || pedidos.isEmpty())
        return std::nullopt;
    qint64 maior = 0;
    for (const Pedido& p : pedidos) {
        // One order without a departure leaves the whole trip without a time, rather than a figure
        // drawn from the others alone.
        if (p.saidaMs == kSemHora)
            return std::nullopt;
        maior = std::max(maior, (p.fimMs() - p.saidaMs) / 1000);
    }
    return maior;
}

// Shortest, median, average and longest stay empty, as they cannot be summed from the couriers'
// own figures. The amount to hand in adds up amounts that already follow the store's rule.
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
            // Kinds are merged by code, and the map returns them in code order. If couriers hold
            // different names for one code, the last courier's name stays.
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
                const QString& loja, const QDate& de, const QDate& ate, const Ajustes& ajustes, const QDateTime& agora)
{
    Relatorio r;
    r.filial = filial;
    r.loja = loja;
    r.de = de;
    r.ate = ate;
    r.ajustes = ajustes;
    r.emitidoEm = agora;

    QMap<QString, Entregador> porCodigo;
    {
        const Colunas col(vendedores);
        const int cCodigo = col("CDVENDEDOR"), cNome = col("NMFANVEN");
        for (const QVariantList& l : vendedores.rows()) {
            Entregador e;
            e.codigo = texto(l, cCodigo);
            e.nome = texto(l, cNome);
            // Couriers enter here before any sale is read, so those without a trip remain in the
            // report with zero figures. A repeated code keeps its last row.
            porCodigo.insert(e.codigo, e);
        }
    }

    const Colunas col(vendas);
    const int cVendedor = col("CDVENDEDOR"), cNome = col("NMFANVEN"), cEntrega = col("NRENTREGAPEDVND"),
              cCaixa = col("CDCAIXA"), cVenda = col("NRSEQVENDA"), cVendaRest = col("NRVENDAREST"),
              cRotulo = col("DSCOMANDAVND"), cSaida = col("DTSAIDAVENDA"), cChegada = col("DTCHEGAVENDA"),
              cFechamento = col("DTFECHAMENTO"), cTaxa = col("VRTXSEVENDA"), cMov = col("NRSEQMOVDLV"),
              cCdTipo = col("CDTIPORECE"), cNmTipo = col("NMTIPORECE"), cIdTipo = col("IDTIPORECE"),
              cTipoMov = col("IDTIPOMOVIVEDLV"), cValor = col("VRMOVIVENDDLV");

    // One row per sale and movement, the rows of a sale together: first the
    // sales, each once.
    struct Venda {
        // The first row of the sale; the later pass reads from it the columns not copied here.
        const QVariantList* linha;
        QString codigo, caixa, venda, vendaRest;
        QDateTime saida;
        qint64 saidaMs;
        bool contaMovimentos = false; // the first sale of its restaurant sale
        // The courier is held by pointer, but the trip and order by index, because their lists
        // grow and may move their elements in memory.
        Entregador* dono = nullptr;
        qsizetype viagem = 0, pedido = 0;
    };
    struct Movimento {
        const QVariantList* linha;
        qsizetype venda;
    };
    QList<Venda> lista;
    QList<Movimento> movs;
    lista.reserve(vendas.rows().size());
    movs.reserve(vendas.rows().size());
    for (const QVariantList& l : vendas.rows()) {
        const QString caixa = texto(l, cCaixa), venda = texto(l, cVenda);
        // Only the previous sale is compared, so this relies on a sale's rows being adjacent; rows
        // apart would list the sale, and count its fee, twice.
        if (lista.isEmpty() || lista.constLast().venda != venda || lista.constLast().caixa != caixa) {
            const QDateTime saida = momento(l, cSaida);
            lista.append(Venda{&l, texto(l, cVendedor), caixa, venda, texto(l, cVendaRest), saida, relogio(saida)});
        }
        // A sale without a movement still becomes an order, only without payments. The stored
        // index points into lista, which is not reordered afterwards.
        if (!em(l, cMov).isNull())
            movs.append(Movimento{&l, lista.size() - 1});
    }

    // The sales in the order they left, so that the movements of a
    // restaurant sale made of two sales go with the first one; sale
    // numbers as numbers, padded or not.
    QList<qsizetype> ordem(lista.size());
    for (qsizetype i = 0; i < ordem.size(); ++i)
        ordem[i] = i;
    // Sorts indices instead of the sales, which keeps the movements' links valid. A shorter sale
    // number goes first, so "99" precedes "100", which plain text order would reverse.
    std::stable_sort(ordem.begin(), ordem.end(), [&](qsizetype x, qsizetype y) {
        const Venda& a = lista.at(x);
        const Venda& b = lista.at(y);
        if (a.saidaMs != b.saidaMs)
            return a.saidaMs < b.saidaMs;
        if (a.caixa != b.caixa)
            return a.caixa < b.caixa;
        if (a.venda.size() != b.venda.size())
            return a.venda.size() < b.venda.size();
        return a.venda < b.venda;
    });

    // Couriers by code; the map's entries stay where they are while it grows.
    QHash<QString, Entregador*> entregadorDe;
    for (auto it = porCodigo.begin(); it != porCodigo.end(); ++it)
        entregadorDe.insert(it.key(), &it.value());
    QHash<Entregador*, QHash<QString, qsizetype>> viagemDe; // courier → trip key → index
    struct Ultima {
        QString chave;
        qsizetype indice = 0;
    };
    QHash<Entregador*, Ultima> ultimaDe; // courier → his last trip
    QSet<QString> vendasRest;            // restaurant sales met so far
    vendasRest.reserve(lista.size());
    const qint64 limite = qint64(ajustes.limiteMinutos) * 60;
    const qint64 agoraMs = relogio(agora);

    for (const qsizetype iv : ordem) {
        Venda& venda = lista[iv];
        const QVariantList& l = *venda.linha;
        // A reference to the hash slot: an unknown code creates a null pointer there, and the
        // assignment below fills the slot for the courier's next sales.
        Entregador*& e = entregadorDe[venda.codigo];
        if (!e) {
            // A courier who left in the period but is no longer offered (or none).
            e = &porCodigo[venda.codigo];
            e->codigo = venda.codigo;
            e->nome = venda.codigo.isEmpty() ? QStringLiteral("(sem entregador)") : texto(l, cNome);
        }

        Pedido p;
        p.rotulo = semPrefixo(texto(l, cRotulo));
        p.caixa = venda.caixa;
        p.venda = venda.venda;
        p.vendaRest = venda.vendaRest;
        p.saida = venda.saida;
        p.saidaMs = venda.saidaMs;
        p.chegada = momento(l, cChegada);
        p.chegadaMs = relogio(p.chegada);
        p.fechamento = momento(l, cFechamento);
        p.fechamentoMs = relogio(p.fechamento);
        // Read from the sale's first row only, so several movement rows do not multiply the fee.
        p.taxaCentavos = centavos(em(l, cTaxa));
        marcaAtraso(p, limite, agoraMs);

        const QString entrega = texto(l, cEntrega);
        // A sale without a delivery number becomes a trip of its own: register 3 and sale 120 give
        // the key "#3/120".
        const QString chave = entrega.isEmpty() ? u'#' + venda.caixa + u'/' + venda.venda : entrega;
        // The orders of a trip leave together: most often the courier's last trip.
        Ultima& ultima = ultimaDe[e];
        // On a miss, the courier's full index is searched, since his sales may return to an
        // earlier trip after another one.
        if (ultima.chave.isNull() || ultima.chave != chave) {
            auto& indices = viagemDe[e];
            auto achada = indices.constFind(chave);
            if (achada == indices.constEnd()) {
                Viagem v;
                v.entrega = entrega;
                v.saida = p.saida;
                v.saidaMs = p.saidaMs;
                achada = indices.insert(chave, e->viagens.size());
                e->viagens << v;
            }
            ultima = Ultima{chave, achada.value()};
        }
        const qsizetype ixViagem = ultima.indice;
        Viagem& v = e->viagens[ixViagem];
        // kSemHora is tested apart because it is below every real time: a trip opened by an order
        // without a departure takes its time from the first order that has one.
        if (p.saidaMs != kSemHora && (v.saidaMs == kSemHora || p.saidaMs < v.saidaMs)) {
            v.saida = p.saida;
            v.saidaMs = p.saidaMs;
        }
        ++e->pedidos;
        e->taxasCentavos += p.taxaCentavos;
        venda.dono = e;
        venda.viagem = ixViagem;
        venda.pedido = v.pedidos.size();
        // If sales 10 and 11 share restaurant sale 7, only the movements listed under the one that
        // left first are counted. A sale without a restaurant number always counts its own.
        venda.contaMovimentos = venda.vendaRest.isEmpty() || !vendasRest.contains(venda.vendaRest);
        if (!venda.vendaRest.isEmpty())
            vendasRest.insert(venda.vendaRest);
        v.pedidos << std::move(p);
    }

    // The movements, once per restaurant sale: with its first order.
    for (const Movimento& m : movs) {
        const Venda& venda = lista.at(m.venda);
        if (!venda.contaMovimentos)
            continue;
        const QVariantList& l = *m.linha;
        Entregador& dono = *venda.dono;
        Pedido& p = dono.viagens[venda.viagem].pedidos[venda.pedido];
        const QString tipo = texto(l, cTipoMov);
        const qint64 c = centavos(em(l, cValor));
        // Change lowers the order value without becoming a payment kind: 100.00 received less
        // 10.10 carried out leaves 89.90.
        if (tipo == QLatin1String("S")) {
            p.trocoCentavos += c;
            dono.trocoCentavos += c;
            dono.valorPedidosCentavos -= c;
            continue;
        }
        if (tipo != QLatin1String("E") && tipo != QLatin1String("T"))
            continue; // no other kind counts
        const bool ehDinheiro = ajustes.ehDinheiro(texto(l, cIdTipo));
        p.recebidoCentavos += c;
        dono.valorPedidosCentavos += c;
        if (ehDinheiro) {
            p.dinheiroCentavos += c;
            dono.dinheiroCentavos += c;
        }
        const QString cdTipo = texto(l, cCdTipo);
        auto forma = std::find_if(dono.formas.begin(), dono.formas.end(),
                                  [&](const Forma& f) { return f.codigo == cdTipo; });
        if (forma == dono.formas.end()) {
            const QString nmTipo = texto(l, cNmTipo);
            dono.formas << Forma{cdTipo, nmTipo.isEmpty() ? cdTipo : nmTipo, ehDinheiro, 0, 0};
            // The append may move the list in memory, so the iterator is taken afresh.
            forma = dono.formas.end() - 1;
        }
        ++forma->quantidade;
        forma->centavos += c;
        if (!p.formas.contains(forma->nome))
            p.formas << forma->nome;
    }

    // A trip ends at the last end of its orders; out while any of them is.
    for (Entregador& e : porCodigo)
        for (Viagem& v : e.viagens)
            if (!v.emRota())
                for (const Pedido& q : v.pedidos)
                    if (v.fimMs == kSemHora || q.fimMs() > v.fimMs) {
                        v.fim = q.fim();
                        v.fimMs = q.fimMs();
                    }

    // Must follow the movements, because resume sorts the trips and the indices kept in each sale
    // would then point to other trips.
    for (Entregador& e : porCodigo)
        resume(e, ajustes);
    r.entregadores = porCodigo.values();
    // The couriers arrive in code order, and the stable sort keeps that order among equal names.
    std::stable_sort(r.entregadores.begin(), r.entregadores.end(), [](const Entregador& a, const Entregador& b) {
        return QString::localeAwareCompare(a.nome, b.nome) < 0;
    });
    return r;
}

QString duracao(qint64 segundos)
{
    // Rounds to the nearest minute before choosing the form, so 3569 s gives "59 min" and 3570 s
    // gives "1h00", never "60 min".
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
