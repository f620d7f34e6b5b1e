/*
 * Stands in for the user in front of the dialogs: it logs each message and wait, and replies to
 * questions from the answer queue. ScopedPresenter installs one and puts the previous presenter
 * back, so nested scopes must end in reverse order.
 */
#include "ScriptedPresenter.h"

#include "tests/support/SuiteTrace.h"

bool ScriptedPresenter::showMessage(const Support::MessageRequest& request)
{
    messages << request;
    SuiteTrace::keepMessage(request);
    // Runs before the queue is read, so the callback can still queue the answer to this very
    // question.
    if (onMessage)
        onMessage(request);
    // Only tipo 1 is a question; other messages return false and use up no answer.
    if (request.tipo != 1)
        return false;
    if (answers.isEmpty()) {
        ++unansweredQuestions;
        return defaultAnswer;
    }
    return answers.takeFirst();
}

void ScriptedPresenter::beginWait(const QString& what)
{
    waits << what;
    ++waitDepth;
    maxWaitDepth = std::max(maxWaitDepth, waitDepth);
}

void ScriptedPresenter::endWait()
{
    --waitDepth;
}

QStringList ScriptedPresenter::texts() const
{
    QStringList out;
    for (const auto& m : messages)
        out << m.texto;
    return out;
}

QList<Support::MessageRequest> ScriptedPresenter::ofKind(int tipo) const
{
    QList<Support::MessageRequest> out;
    for (const auto& m : messages)
        if (m.tipo == tipo)
            out << m;
    return out;
}

void ScriptedPresenter::clear()
{
    messages.clear();
    answers.clear();
    waits.clear();
    unansweredQuestions = 0;
    waitDepth = 0;
    maxWaitDepth = 0;
}

ScopedPresenter::ScopedPresenter() : m_presenter(std::make_shared<ScriptedPresenter>())
{
    m_previous = Support::setPresenter(m_presenter);
}

ScopedPresenter::~ScopedPresenter()
{
    Support::setPresenter(m_previous);
}
