#include "app/ReportTiming.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QWidget>
#include <utility>

namespace tessmoor {

namespace {

int& TypingPauseMs() {
    static int pause = kTypingPauseMs;
    return pause;
}

}  // namespace

TReportTiming::TReportTiming(QWidget* pathField) : QObject(pathField), pathField_(pathField) {
    due_.setSingleShot(true);
    due_.setTimerType(Qt::PreciseTimer);  // never before the pause is over
    connect(&due_, &QTimer::timeout, this, &TReportTiming::ShowWhenDue);
    QCoreApplication::instance()->installEventFilter(this);
}

TReportTiming::~TReportTiming() {
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

void TReportTiming::SetTypingPauseForTests(int ms) {
    TypingPauseMs() = ms;
    // A report held now is due after the new pause.
    for (QWidget* window : QApplication::topLevelWidgets())
        for (TReportTiming* timing : window->findChildren<TReportTiming*>()) timing->ShowWhenDue();
}

void TReportTiming::Report(std::function<void()> show) {
    held_ = std::move(show);
    askedForAttention_ = false;
    ShowWhenDue();
}

void TReportTiming::Drop() {
    held_ = nullptr;
    due_.stop();
}

// The window is back once the application has made it the active window and told it so. Not
// isActiveWindow(): that is true as soon as the system gives the window the focus, before the
// activation event that counts as the user's return.
bool TReportTiming::WindowIsActive() const { return QApplication::activeWindow() == pathField_->window(); }

// In another program, in another window of this one, or in a dialog or menu of it.
bool TReportTiming::UserIsElsewhere() const {
    return !WindowIsActive() || QApplication::activeModalWidget() != nullptr ||
           QApplication::activePopupWidget() != nullptr;
}

void TReportTiming::ShowWhenDue() {
    if (!held_) return;
    if (UserIsElsewhere()) {
        // The window's activation looks again, and so does the timer: a menu or dialog closes
        // without it.
        due_.start(TypingPauseMs());
        if (!askedForAttention_ && !WindowIsActive()) {
            askedForAttention_ = true;
            QApplication::alert(pathField_->window());
        }
        return;
    }
    const qint64 sinceKey = sinceKey_.isValid() ? sinceKey_.elapsed() : TypingPauseMs();
    if (!fieldLeftByPointer_ && sinceKey < TypingPauseMs()) {
        due_.start(static_cast<int>(TypingPauseMs() - sinceKey));
        return;
    }
    ShowNow();
}

void TReportTiming::ShowNow() {
    due_.stop();
    // Taken first: the box runs an event loop, in which a new report may arrive.
    const std::function<void()> show = std::exchange(held_, nullptr);
    if (show) show();
}

bool TReportTiming::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
            sinceKey_.start();
            fieldLeftByPointer_ = false;
            break;
        case QEvent::FocusOut:
            // A click elsewhere ends the path; Tab does not end the typing, a switch to another
            // program or a context menu (for pasting) neither.
            if (watched == pathField_ && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
                fieldLeftByPointer_ = true;
                if (held_) QMetaObject::invokeMethod(this, &TReportTiming::ShowWhenDue, Qt::QueuedConnection);
            }
            break;
        case QEvent::WindowActivate:
            if (watched != pathField_->window()) break;
            // Back from elsewhere, perhaps still typing on the way: a report that waited for the
            // return waits for a pause from here on. (The window's first activation is no return.)
            if (held_ && wasActive_) {
                sinceKey_.start();
                fieldLeftByPointer_ = false;
            }
            wasActive_ = true;
            if (held_) QMetaObject::invokeMethod(this, &TReportTiming::ShowWhenDue, Qt::QueuedConnection);
            break;
        default:
            break;
    }
    return false;
}

}  // namespace tessmoor
