#pragma once
// Every dialog of the support package draws through a presenter; tests put a
// scripted one in place.
#include <QString>
#include <QStringList>
#include <memory>

namespace Support {

struct MessageRequest {
    QString texto;
    QString detalhe;
    QString flag1;
    QString flag2;
    int tipo = 0; // 0 information, 1 question, 3 error
    QString vazio;
    QString codigo;
    int zero = 0;
};

class Presenter {
public:
    virtual ~Presenter() = default;
    // Returns true for "Sim" on a question; the value is ignored otherwise.
    virtual bool showMessage(const MessageRequest& request) = 0;
    // Wait indication around blocking calls (HTTP).
    virtual void beginWait(const QString& what) {}
    virtual void endWait() {}
};

Presenter& presenter();

// beginWait for the life of the scope: endWait follows whatever way the
// wait ends (an answer, a failure, an exception).
class ScopedWait {
public:
    explicit ScopedWait(const QString& what) { presenter().beginWait(what); }
    ~ScopedWait() { presenter().endWait(); }
    ScopedWait(const ScopedWait&) = delete;
    ScopedWait& operator=(const ScopedWait&) = delete;
};

// Replaces the presenter; returns the previous one (nullptr means the Qt one).
std::shared_ptr<Presenter> setPresenter(std::shared_ptr<Presenter> presenter);

} // namespace Support
