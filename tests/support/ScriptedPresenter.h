#pragma once
// A presenter for tests: every message is recorded with all its arguments and
// questions take their answers from a queue. Install it with
// ScopedPresenter; the previous presenter comes back when the scope ends.
#include "contracts/Presenter.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

class ScriptedPresenter : public Support::Presenter {
public:
    bool showMessage(const Support::MessageRequest& request) override;
    void beginWait(const QString& what) override;
    void endWait() override;

    // Answers for the coming questions, in order ("Sim" = true).
    void queueAnswer(bool yes) { answers << yes; }
    void queueAnswers(const QList<bool>& yes) { answers << yes; }

    // What a question gets when the queue is empty; such questions are counted.
    bool defaultAnswer = false;
    int unansweredQuestions = 0;

    // Runs while the "dialog" is up, as a timer or another event could.
    std::function<void(const Support::MessageRequest&)> onMessage;

    QList<Support::MessageRequest> messages;
    QList<bool> answers;
    QStringList waits; // the texts passed to beginWait, in order
    int waitDepth = 0; // beginWait minus endWait
    int maxWaitDepth = 0;

    int count() const { return int(messages.size()); }
    const Support::MessageRequest& last() const { return messages.constLast(); }
    QStringList texts() const; // texto of every message
    QList<Support::MessageRequest> ofKind(int tipo) const;
    void clear();
};

class ScopedPresenter {
public:
    ScopedPresenter();
    ~ScopedPresenter();
    ScopedPresenter(const ScopedPresenter&) = delete;
    ScopedPresenter& operator=(const ScopedPresenter&) = delete;

    ScriptedPresenter& operator*() const { return *m_presenter; }
    ScriptedPresenter* operator->() const { return m_presenter.get(); }
    ScriptedPresenter& get() const { return *m_presenter; }

private:
    std::shared_ptr<ScriptedPresenter> m_presenter;
    std::shared_ptr<Support::Presenter> m_previous;
};
