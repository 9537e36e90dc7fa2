#include "platform/Terminal.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <locale.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <wchar.h>

namespace tessmoor {

namespace {

// Written by ShowingProgress, read by the signal handler, which may interrupt it anywhere.
volatile std::sig_atomic_t shownColumns = 0;
volatile std::sig_atomic_t shownWithEscapes = 0;
bool handlersInstalled = false;

void WriteAll(const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t done = ::write(STDERR_FILENO, bytes, count);
        if (done <= 0) return;
        bytes += done;
        count -= static_cast<std::size_t>(done);
    }
}

// Only async-signal-safe calls: write, then the signal again with its default action, which
// ends the program as the signal would have.
void EraseAndEnd(int signal) {
    std::size_t columns = static_cast<std::size_t>(shownColumns);
    if (columns > 0) {
        columns += 2;  // the terminal's echo "^C" after the line
        if (shownWithEscapes) {
            WriteAll("\r\033[K", 4);
        } else {
            static const char kBlanks[] = "                                                                ";
            WriteAll("\r", 1);
            for (; columns > 0; columns -= columns < 64 ? columns : 64) WriteAll(kBlanks, columns < 64 ? columns : 64);
            WriteAll("\r", 1);
        }
    }
    ::raise(signal);  // the handler was reset on entry: this ends the program once it returns
}

void InstallHandlers() {
    handlersInstalled = true;
    struct sigaction action {};
    action.sa_handler = EraseAndEnd;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction previous {};
        // A signal the caller ignores (nohup, a shell's background job) stays ignored.
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace

void PrepareConsole() {}

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) != 0; }

unsigned StandardErrorColumns() {
    struct winsize size {};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

// TERM is read for this alone: a dumb terminal shows escape sequences as text.
bool StandardErrorTakesEscapes() {
    const char* term = std::getenv("TERM");
    return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

std::optional<unsigned> SystemColumns(char32_t code) {
    // The C library's UTF-8 locale, for this thread only while it is asked: the user's locale is
    // not read, and no other call sees a change.
    static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (utf8 == static_cast<locale_t>(nullptr)) return std::nullopt;
    const locale_t previous = ::uselocale(utf8);
    const int columns = ::wcwidth(static_cast<wchar_t>(code));
    ::uselocale(previous);
    if (columns < 0) return std::nullopt;
    return static_cast<unsigned>(columns);
}

void ShowingProgress(unsigned columns, bool escapes) {
    if (columns > 0 && !handlersInstalled) InstallHandlers();
    shownColumns = 0;  // never a width with the other mode's erasing
    shownWithEscapes = escapes ? 1 : 0;
    shownColumns = static_cast<std::sig_atomic_t>(columns);
}

}  // namespace tessmoor
