/*
 * Answers modal windows for tests. A ModalAnswer polls every 10 ms for the active modal widget and
 * acts on the first one its match accepts. If none comes within its deadline, it reports a failure
 * at the caller's source location and closes whatever modal window is up. A once answer parents
 * itself to the application, stops after one window and deletes itself. A lasting answer keeps
 * answering until destroyed and fails in its destructor if it never answered.
 */
#include "ModalAnswer.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

constexpr int kPollMs = 10;

QString describe(QWidget* w)
{
    if (!w)
        return "none";
    return QString("%1 \"%2\" (%3)").arg(w->metaObject()->className(), w->windowTitle(), w->objectName());
}

void closeModal(QWidget* w)
{
    // A dialog is rejected so its exec() returns; any other modal widget is closed.
    if (auto* d = qobject_cast<QDialog*>(w))
        d->reject();
    else
        w->close();
}

}  // namespace

// Matches only dialogs with the given object name, as a lasting answer with the default deadline.
ModalAnswer::ModalAnswer(const QString& objectName, std::function<void(QDialog&)> act, std::source_location where)
    : ModalAnswer([objectName](QWidget& w) { return w.objectName() == objectName && qobject_cast<QDialog*>(&w); },
                  [act = std::move(act)](QWidget& w) { act(*qobject_cast<QDialog*>(&w)); }, kDefaultDeadlineMs,
                  false, where)
{
}

ModalAnswer::ModalAnswer(Match match, Act act, int deadlineMs, bool once, std::source_location where)
    : match_(std::move(match)), act_(std::move(act)), deadlineMs_(deadlineMs), once_(once), where_(where)
{
    // An answer made for once owns itself, as a child of the application.
    if (once_)
        setParent(qApp);
    since_.start();
    timer_.setInterval(kPollMs);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
    timer_.start();
}

ModalAnswer::~ModalAnswer()
{
    // Only a lasting answer that answered nothing and has not already failed in giveUp reports
    // here, so each answer fails at most once.
    if (!once_ && times_ == 0 && !failed_)
        ADD_FAILURE_AT(where_.file_name(), int(where_.line())) << "the modal window to answer never came";
}

void ModalAnswer::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    // An answer never answers the same window twice (it may still be up, closing).
    if (modal && !answered_.contains(modal) && (!match_ || match_(*modal))) {
        answered_.append(modal);
        ++times_;
        // The timer is stopped before act_, so a nested event loop inside act_ cannot start
        // another poll of a once answer.
        if (once_)
            timer_.stop();
        act_(*modal);
        if (once_)
            finish();
        return;
    }
    // The deadline counts only until the first answer; a lasting answer never times out after
    // that.
    if (times_ == 0 && since_.elapsed() > deadlineMs_)
        giveUp();
}

void ModalAnswer::giveUp()
{
    timer_.stop();
    failed_ = true;
    QWidget* modal = QApplication::activeModalWidget();
    ADD_FAILURE_AT(where_.file_name(), int(where_.line()))
        << "no modal window to answer came within " << deadlineMs_ << " ms; the modal window up is "
        << describe(modal).toStdString();
    // The code under test waits in that window: closed, it returns and the case ends.
    if (modal)
        closeModal(modal);
    if (once_)
        finish();
}

void ModalAnswer::finish()
{
    deleteLater();
}

void answerNextModal(std::function<void(QWidget*)> act, std::source_location where)
{
    // A once answer with no match acts on whichever modal window comes next. It is owned by the
    // application and deletes itself after answering or giving up.
    new ModalAnswer({}, [act = std::move(act)](QWidget& w) { act(&w); }, ModalAnswer::kDefaultDeadlineMs, true, where);
}

void typeFileName(QFileDialog& dialog, const QString& name, std::source_location where)
{
    // The name field is found by the child object name fileNameEdit; without it the caller's
    // location gets the failure.
    auto* field = dialog.findChild<QLineEdit*>("fileNameEdit");
    if (!field) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "the file dialog has no name field";
        return;
    }
    field->setText(name);
}
