// When the window says that a file could not be hashed: never into the middle of typing. A
// message box takes the keyboard as it opens, so the rest of a path or a checksum would go into
// the box and be lost, and a blank would press its OK button.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

namespace tessmoor {

// A pause in typing: longer than the gaps between the keys of a slow typist (about half a second
// for one who looks for each key), short enough to come as the answer to what was typed.
constexpr int kTypingPauseMs = 1000;

// Holds one report until the user has pressed no key in any window of the program for
// kTypingPauseMs, or has left the path field for another control; a report that arrives in such a
// pause is shown at once.
class TReportTiming : public QObject {
    Q_OBJECT

public:
    // Watches the keys of the whole program and the focus of `pathField`.
    explicit TReportTiming(QWidget* pathField);
    ~TReportTiming() override;

    // Shows the report now or once typing has paused. A report held before is dropped.
    void Report(std::function<void()> show);
    // Drops a held report: it belongs to a path that the window no longer shows.
    void Drop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowWhenDue();
    void ShowNow();

    QWidget* pathField_;
    std::function<void()> held_;
    QTimer due_;
    QElapsedTimer sinceKey_;  // invalid until the first key
};

}  // namespace tessmoor
