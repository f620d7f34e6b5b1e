// The presenter seam and its default: a Qt modal message box with the
// suite's Portuguese buttons. Tests replace it with a scripted one.
#include "contracts/Presenter.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtDebug>

namespace Support {
namespace {

QString titleFor(int tipo)
{
    switch (tipo) {
    case 0:
        return QStringLiteral("Informação");
    case 1:
        return QStringLiteral("Confirmação");
    case 3:
        return QStringLiteral("Erro");
    default:
        return QStringLiteral("Atenção");
    }
}

QMessageBox::Icon iconFor(int tipo)
{
    switch (tipo) {
    case 0:
        return QMessageBox::Information;
    case 1:
        return QMessageBox::Question;
    case 3:
        return QMessageBox::Critical;
    default:
        return QMessageBox::Warning;
    }
}

class QtPresenter final : public Presenter {
public:
    bool showMessage(const MessageRequest& request) override
    {
        // Without a widget application (a console caller) there is no one to
        // ask: the message goes to the log and a question counts as "Não".
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            qWarning().noquote() << titleFor(request.tipo) << request.codigo << request.texto << request.detalhe;
            return false;
        }
        QMessageBox box(iconFor(request.tipo), titleFor(request.tipo), request.texto, QMessageBox::NoButton,
                        QApplication::activeWindow());
        // The code (schema id or "002") goes in the title so that support can
        // tell where a message came from without cluttering its text.
        if (!request.codigo.isEmpty())
            box.setWindowTitle(QStringLiteral("%1 [%2]").arg(titleFor(request.tipo), request.codigo));
        // Texts and details carry database values and HTTP answers: shown as
        // written, never as markup.
        box.setTextFormat(Qt::PlainText);
        if (!request.detalhe.isEmpty()) {
            box.setInformativeText(request.detalhe);
            if (auto* detalhe = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
                detalhe->setTextFormat(Qt::PlainText);
        }
        box.setWindowModality(Qt::ApplicationModal);

        // A wait cursor left by a blocking call must not hide the dialog's buttons.
        const bool hadOverride = QApplication::overrideCursor() != nullptr;
        if (hadOverride)
            QApplication::setOverrideCursor(Qt::ArrowCursor);

        bool yes = false;
        if (request.tipo == 1) {
            QPushButton* sim = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
            QPushButton* nao = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
            box.setDefaultButton(sim);
            box.setEscapeButton(nao);
            box.exec();
            yes = box.clickedButton() == sim;
        } else {
            QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            box.setDefaultButton(ok);
            box.setEscapeButton(ok);
            box.exec();
        }
        if (hadOverride)
            QApplication::restoreOverrideCursor();
        return yes;
    }

    void beginWait(const QString&) override
    {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++m_waits;
    }

    void endWait() override
    {
        // Unbalanced calls must not pop a cursor someone else set.
        if (m_waits == 0)
            return;
        --m_waits;
        QApplication::restoreOverrideCursor();
    }

private:
    int m_waits = 0;
};

std::shared_ptr<Presenter>& current()
{
    static std::shared_ptr<Presenter> installed;
    return installed;
}

} // namespace

Presenter& presenter()
{
    if (const auto& p = current())
        return *p;
    static QtPresenter qtPresenter;
    return qtPresenter;
}

std::shared_ptr<Presenter> setPresenter(std::shared_ptr<Presenter> presenter)
{
    std::shared_ptr<Presenter> previous = std::move(current());
    current() = std::move(presenter);
    return previous;
}

} // namespace Support
