#pragma once
// Scripted sibling packages: while a ScriptedSiblings lives, every Siblings::
// procedure variable is a scripted one that records its call with all its
// arguments and answers from a queue. The destructor unassigns them all.
#include "contracts/Siblings.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

struct PesquisaCall {
    platform::MemTable* table = nullptr;
    QString tableName;
    QStringList visibleFields; // what the search list would show
    int recordCount = 0;
    int zero = 0;
    QString flag;
    int inCor1 = 0, inCor2 = 0, inCor3 = 0, inCor5 = 0;
    int modo = 0;
};

struct TecladoCall {
    QString valorRecebido;
    QString titulo, prompt, textoVazio;
    int maxDigitos = 0;
    QList<int> zeros;
};

struct ImprimeCall {
    QString porta, tipoImpressora, texto, nrPedido;
};

struct BuscaIPCall {
    QString ipPrincipal, ipSecundario;
    int tamanhoResultado = 0;
};

struct RelatorioCall {
    QString idEsquema, cdFilial, cdCaixa, texto, nrSerieImp;
    int zero = 0;
};

struct TelaTrk04310Call {
    QVariantList valores;
    int ultimoIndice = 0;
    int tamanhoResultado = 0;
};

class ScriptedSiblings {
public:
    ScriptedSiblings();
    ~ScriptedSiblings();
    ScriptedSiblings(const ScriptedSiblings&) = delete;
    ScriptedSiblings& operator=(const ScriptedSiblings&) = delete;

    // --- Pesquisa: each answer picks a row (true) or cancels (false) --------
    using PesquisaAnswer = std::function<bool(platform::MemTable& table)>;
    void queuePesquisa(PesquisaAnswer answer) { pesquisaAnswers << std::move(answer); }
    void queuePesquisaLocate(const QString& field, const QVariant& value); // not found: cancel, counted
    void queuePesquisaRecNo(int recNo);                                    // 1-based visible row
    void queuePesquisaCancel();
    QList<PesquisaAnswer> pesquisaAnswers;
    QList<PesquisaCall> pesquisaCalls;
    int pesquisaMisses = 0; // located value absent, or queue empty

    // --- TecladoNumerico: a value confirms, nullopt cancels ----------------
    void queueTeclado(const QString& valor) { tecladoAnswers << std::optional<QString>(valor); }
    void queueTecladoCancel() { tecladoAnswers << std::nullopt; }
    QList<std::optional<QString>> tecladoAnswers;
    QList<TecladoCall> tecladoCalls;
    int tecladoUnanswered = 0; // queue empty: cancelled

    // --- RelFiscais ----------------------------------------------------------
    int relFiscaisCalls = 0;

    // --- ImprimeEntrega: answers queued, then imprimeDefault ----------------
    QList<bool> imprimeAnswers;
    bool imprimeDefault = true;
    QList<ImprimeCall> imprimeCalls;

    // --- BuscaIPServer: fills elements 0 and 1 ------------------------------
    QVariant buscaIPAddress = QStringLiteral("127.0.0.1");
    QVariant buscaIPPort = 211;
    QList<BuscaIPCall> buscaIPCalls;

    // --- Relatorio_Generico --------------------------------------------------
    QList<RelatorioCall> relatorioCalls;

    // --- CriaTelaTrk04310: each answer's elements are copied into the result -
    void queueTelaTrk04310(const QVariantList& resultado) { telaAnswers << resultado; }
    QList<QVariantList> telaAnswers;
    QList<TelaTrk04310Call> telaCalls;
    int telaUnanswered = 0; // queue empty: result left as it came

    // Runs inside every scripted call (a timer tick while a dialog is up).
    std::function<void(const char* operation)> duringCall;
};
