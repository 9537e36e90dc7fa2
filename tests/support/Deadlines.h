// How long the window tests wait for a state to come about: long enough for a machine loaded to 6
// on 2 cores, where a window has been seen to take 9 s to become active. Tests wait for what
// happens and never assert how fast it happens; speed is measured in bench/.
#pragma once

#include <QTest>
#include <QWidget>
#include <utility>

namespace tessmoor::test {

inline constexpr int kStateDeadlineMs = 60'000;

template <typename Predicate>
bool WaitFor(Predicate&& predicate) {
    return QTest::qWaitFor(std::forward<Predicate>(predicate), kStateDeadlineMs);
}

inline bool WaitForWindowExposed(QWidget* window) { return QTest::qWaitForWindowExposed(window, kStateDeadlineMs); }

inline bool WaitForWindowActive(QWidget* window) { return QTest::qWaitForWindowActive(window, kStateDeadlineMs); }

}  // namespace tessmoor::test

// Qt Test's QTRY_ macros with that deadline in place of their 5 s.
#define TRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, ::tessmoor::test::kStateDeadlineMs)
#define TRY_VERIFY2(expr, message) QTRY_VERIFY2_WITH_TIMEOUT(expr, message, ::tessmoor::test::kStateDeadlineMs)
#define TRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, ::tessmoor::test::kStateDeadlineMs)
