#include "app/ReportTiming.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QWidget>
#include <utility>

namespace tessmoor {

TReportTiming::TReportTiming(QWidget* pathField) : QObject(pathField), pathField_(pathField) {
    due_.setSingleShot(true);
    due_.setTimerType(Qt::PreciseTimer);  // never before the pause is over
    connect(&due_, &QTimer::timeout, this, &TReportTiming::ShowWhenDue);
    QCoreApplication::instance()->installEventFilter(this);
}

TReportTiming::~TReportTiming() {
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

void TReportTiming::Report(std::function<void()> show) {
    held_ = std::move(show);
    ShowWhenDue();
}

void TReportTiming::Drop() {
    held_ = nullptr;
    due_.stop();
}

void TReportTiming::ShowWhenDue() {
    if (!held_) return;
    const qint64 sinceKey = sinceKey_.isValid() ? sinceKey_.elapsed() : kTypingPauseMs;
    if (sinceKey >= kTypingPauseMs) {
        ShowNow();
        return;
    }
    due_.start(static_cast<int>(kTypingPauseMs - sinceKey));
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
            break;
        case QEvent::FocusOut:
            // Leaving the field ends the path; a switch to another program or a context menu
            // (for pasting) does not.
            if (watched == pathField_ && held_) {
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                    QMetaObject::invokeMethod(this, &TReportTiming::ShowNow, Qt::QueuedConnection);
            }
            break;
        default:
            break;
    }
    return false;
}

}  // namespace tessmoor
