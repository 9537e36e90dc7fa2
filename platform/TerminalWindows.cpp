#include "platform/Terminal.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif

namespace tessmoor {

namespace {

// What the program changed in the console, to be given back: 0 / false when nothing.
UINT originalOutputCodePage = 0;
DWORD originalErrorMode = 0;
bool errorModeChanged = false;
bool escapes = false;
bool handlerInstalled = false;

// Set by ShowingProgress on the main thread, read by the control handler on a thread of its own.
std::atomic<unsigned> shownColumns{0};
std::atomic<bool> shownWithEscapes{false};

HANDLE StandardError() { return ::GetStdHandle(STD_ERROR_HANDLE); }

void RestoreConsole() {
    if (originalOutputCodePage != 0) ::SetConsoleOutputCP(originalOutputCodePage);
    if (errorModeChanged) ::SetConsoleMode(StandardError(), originalErrorMode);
}

// Ctrl+C, Ctrl+Break or the console closing: the progress line is erased and the console given
// back; FALSE lets the system's own handler end the program, which runs no atexit function.
BOOL WINAPI OnControl(DWORD) {
    if (const unsigned columns = shownColumns.exchange(0); columns > 0) {
        // Blanks over the line and over the console's echo of "^C".
        std::string erase = "\r\033[K";
        if (!shownWithEscapes) {
            erase.assign(columns + 4, ' ');
            erase.front() = erase.back() = '\r';
        }
        DWORD written = 0;
        ::WriteFile(StandardError(), erase.data(), static_cast<DWORD>(erase.size()), &written, nullptr);
    }
    RestoreConsole();
    return FALSE;
}

void InstallControlHandler() {
    if (!handlerInstalled) handlerInstalled = ::SetConsoleCtrlHandler(OnControl, TRUE);
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

// Some consoles take the mode and still show escape sequences as text (Wine's): "save the
// cursor, restore it" leaves the cursor where it was only where they are obeyed. Shown as text,
// it is rubbed out at once.
bool ObeysEscapes(HANDLE console) {
    CONSOLE_SCREEN_BUFFER_INFO before{};
    CONSOLE_SCREEN_BUFFER_INFO after{};
    DWORD written = 0;
    if (!::GetConsoleScreenBufferInfo(console, &before) || !::WriteFile(console, "\0337\0338", 4, &written, nullptr) ||
        !::GetConsoleScreenBufferInfo(console, &after))
        return false;
    const COORD was = before.dwCursorPosition;
    const COORD is = after.dwCursorPosition;
    if (is.X == was.X && is.Y == was.Y) return true;
    const long cells = (static_cast<long>(is.Y) - was.Y) * before.dwSize.X + (is.X - was.X);
    if (cells > 0) ::FillConsoleOutputCharacterW(console, L' ', static_cast<DWORD>(cells), was, &written);
    ::SetConsoleCursorPosition(console, was);
    return false;
}

}  // namespace

void PrepareConsole() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    const UINT codePage = ::GetConsoleOutputCP();
    if (codePage != 0 && codePage != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) originalOutputCodePage = codePage;
    // Where the console cannot take escape sequences (the classic console before Windows 10),
    // the progress line is drawn with "\r" and blanks alone.
    const HANDLE error = StandardError();
    if (IsConsole(error) && ::GetConsoleMode(error, &originalErrorMode)) {
        escapes = (originalErrorMode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
        if (!escapes && ::SetConsoleMode(error, originalErrorMode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
            DWORD mode = 0;
            escapes = ::GetConsoleMode(error, &mode) && (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
            errorModeChanged = true;
        }
        if (escapes && !ObeysEscapes(error)) escapes = false;
        if (!escapes && errorModeChanged) errorModeChanged = !::SetConsoleMode(error, originalErrorMode);
    }
    if (originalOutputCodePage != 0 || errorModeChanged) {
        std::atexit(RestoreConsole);
        InstallControlHandler();
    }
}

bool StandardErrorIsTerminal() { return IsConsole(StandardError()); }

unsigned StandardErrorColumns() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (::GetConsoleScreenBufferInfo(StandardError(), &info) && info.dwSize.X > 0) return static_cast<unsigned>(info.dwSize.X);
    return 80;
}

bool StandardErrorTakesEscapes() { return escapes; }

// Windows has no table of columns: the console program keeps its own.
std::optional<unsigned> SystemColumns(char32_t) { return std::nullopt; }

void ShowingProgress(unsigned columns, bool withEscapes) {
    shownWithEscapes = withEscapes;
    shownColumns = columns;
    if (columns > 0) InstallControlHandler();
}

}  // namespace tessmoor
