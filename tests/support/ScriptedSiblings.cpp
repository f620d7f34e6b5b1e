/*
 * Replaces the sibling procedure variables with lambdas that record their arguments, run
 * duringCall and then reply from queues or preset values. The recording comes first, so duringCall
 * already finds the current call in its list and can still queue the reply to it. The lambdas hold
 * a pointer to this object, which is why the destructor unassigns them and why two instances must
 * not overlap.
 */
#include "ScriptedSiblings.h"

#include "platform/MemTable.h"

ScriptedSiblings::ScriptedSiblings()
{
    // duringCall is looked up at each call, not captured here, so a test may set or replace it
    // after construction.
    const auto during = [this](const char* op) {
        if (duringCall)
            duringCall(op);
    };

    Siblings::Pesquisa = [this, during](platform::MemTable* table, int zero, const QString& flag, int c1, int c2,
                                        int c3, int c5, int modo) {
        PesquisaCall call;
        call.table = table;
        call.zero = zero;
        call.flag = flag;
        call.inCor1 = c1;
        call.inCor2 = c2;
        call.inCor3 = c3;
        call.inCor5 = c5;
        call.modo = modo;
        // The table's name, visible fields and row count are copied now, because the answer may
        // move or change the table and the stored pointer may outlive it. A closed table counts as
        // 0 rows.
        if (table) {
            call.tableName = table->objectName();
            for (const auto& f : table->fields())
                if (f.visible)
                    call.visibleFields << f.name;
            call.recordCount = table->active() ? table->recordCount() : 0;
        }
        pesquisaCalls << call;
        during("Pesquisa");
        // Without a table there is nothing for an answer to act on, so the call counts as a miss
        // and the queued answer stays for the next one.
        if (pesquisaAnswers.isEmpty() || !table) {
            ++pesquisaMisses;
            return false;
        }
        return pesquisaAnswers.takeFirst()(*table);
    };

    Siblings::TecladoNumerico = [this, during](QString& valor, const QString& titulo, const QString& prompt,
                                               const QString& textoVazio, int maxDigitos, int z1, int z2, int z3,
                                               int z4, int z5) {
        tecladoCalls << TecladoCall{valor, titulo, prompt, textoVazio, maxDigitos, {z1, z2, z3, z4, z5}};
        during("TecladoNumerico");
        if (tecladoAnswers.isEmpty()) {
            ++tecladoUnanswered;
            return false;
        }
        // A queued cancel and an empty queue both return false and leave valor untouched, but only
        // the empty queue is counted as unanswered.
        const std::optional<QString> answer = tecladoAnswers.takeFirst();
        if (!answer)
            return false;
        valor = *answer;
        return true;
    };

    Siblings::RelFiscais = [this, during]() {
        ++relFiscaisCalls;
        during("RelFiscais");
    };

    Siblings::ImprimeEntrega = [this, during](const QString& porta, const QString& tipo, const QString& texto,
                                              const QString& nrPedido) {
        imprimeCalls << ImprimeCall{porta, tipo, texto, nrPedido};
        during("ImprimeEntrega");
        return imprimeAnswers.isEmpty() ? imprimeDefault : imprimeAnswers.takeFirst();
    };

    Siblings::BuscaIPServer = [this, during](const QString& ip1, const QString& ip2, QVariantList& resultado) {
        buscaIPCalls << BuscaIPCall{ip1, ip2, int(resultado.size())};
        during("BuscaIPServer");
        // Pads a short list so that both indexes exist: an empty list grows to 2 elements, while
        // one of 3 keeps its third.
        while (resultado.size() < 2)
            resultado << QVariant();
        resultado[0] = buscaIPAddress;
        resultado[1] = buscaIPPort;
    };

    Siblings::Relatorio_Generico = [this, during](const QString& esquema, const QString& filial, const QString& caixa,
                                                  const QString& texto, const QString& serie, int zero) {
        relatorioCalls << RelatorioCall{esquema, filial, caixa, texto, serie, zero};
        during("Relatorio_Generico");
    };

    Siblings::CriaTelaTrk04310 = [this, during](const QVariantList& valores, int ultimoIndice,
                                                QVariantList& resultado) {
        telaCalls << TelaTrk04310Call{valores, ultimoIndice, int(resultado.size())};
        during("CriaTelaTrk04310");
        if (telaAnswers.isEmpty()) {
            ++telaUnanswered;
            return;
        }
        const QVariantList answer = telaAnswers.takeFirst();
        // Grows the result to the answer's length but never shrinks it. A 3-element answer turns a
        // list of 1 into 3; in a list of 5 it overwrites the first three and leaves the last two.
        while (resultado.size() < answer.size())
            resultado << QVariant();
        for (int i = 0; i < answer.size(); ++i)
            resultado[i] = answer[i];
    };
}

ScriptedSiblings::~ScriptedSiblings()
{
    Siblings::resetAll();
}

// The search runs when Pesquisa is called, not when it is queued, so it sees the table as it is
// then. Letter case is ignored, and a hit leaves the table on the row found.
void ScriptedSiblings::queuePesquisaLocate(const QString& field, const QVariant& value)
{
    queuePesquisa([this, field, value](platform::MemTable& table) {
        if (table.locate(field, value, platform::MemTable::CaseInsensitive))
            return true;
        ++pesquisaMisses;
        return false;
    });
}

void ScriptedSiblings::queuePesquisaRecNo(int recNo)
{
    queuePesquisa([this, recNo](platform::MemTable& table) {
        // With 3 rows, 1 to 3 are accepted; 0 and 4 count as misses and leave the current row
        // alone.
        if (recNo < 1 || recNo > table.recordCount()) {
            ++pesquisaMisses;
            return false;
        }
        table.setRecNo(recNo);
        return true;
    });
}

// A deliberate cancel, so it does not add to pesquisaMisses.
void ScriptedSiblings::queuePesquisaCancel()
{
    queuePesquisa([](platform::MemTable&) { return false; });
}
