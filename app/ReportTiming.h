// When the window says that a file could not be hashed: only to a user who is in the window and
// not typing. A message box takes the keyboard as it opens, so the rest of a path or a checksum
// would go into the box and be lost, and a blank would press its OK button; opened while the user
// is in another program, it would take that program's keys too.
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

// Holds one report until it is due: the path field's window is the active window, no dialog of
// the program is open (the file dialog, another box), and no key has been pressed in any window of
// the program for kTypingPauseMs. Leaving the path field for another control with the mouse makes
// a report due at once; leaving it with Tab does not, since the keys go on in the next field. A
// report that waits for the user to come back to the window asks for attention, as the system
// shows it, and comes once the user is back and has paused (at once on the window's first
// activation, when the program has just appeared).
class TReportTiming : public QObject {
    Q_OBJECT

public:
    // Watches the keys of the whole program, the focus of `pathField` and its window.
    explicit TReportTiming(QWidget* pathField);
    ~TReportTiming() override;

    // Shows the report when it is due. A report held before is dropped.
    void Report(std::function<void()> show);
    // Drops a held report: it belongs to a path that the window no longer shows.
    void Drop();

    // For tests: the pause to wait for, in place of kTypingPauseMs, from now on and for the
    // reports held now.
    static void SetTypingPauseForTests(int ms);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool WindowIsActive() const;
    bool UserIsElsewhere() const;
    void ShowWhenDue();
    void ShowNow();

    QWidget* pathField_;
    std::function<void()> held_;
    QTimer due_;
    QElapsedTimer sinceKey_;  // since the last key or the return to the window; invalid before both
    bool fieldLeftByPointer_ = false;  // and no key since
    bool wasActive_ = false;           // the window has been active before
    bool askedForAttention_ = false;   // for the held report
};

}  // namespace tessmoor
