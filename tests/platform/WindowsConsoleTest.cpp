// The console program in a console window of its own. A console is a window: Wine opens it on the
// display that the window tests use, where it would take their activation, so these tests run
// one at a time with them.
#include <gtest/gtest.h>
#include <string>
#include <windows.h>

#include "TemporaryFolder.h"

namespace tessmoor::test {
namespace {

// The characters a console shows, row after row.
std::wstring ConsoleText(HANDLE console) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(console, &info)) return {};
    std::wstring text(static_cast<std::size_t>(info.dwSize.X) * static_cast<std::size_t>(info.dwSize.Y), L' ');
    DWORD read = 0;
    ::ReadConsoleOutputCharacterW(console, text.data(), static_cast<DWORD>(text.size()), COORD{0, 0}, &read);
    text.resize(read);
    return text;
}

// The code page and the mode belong to the console window, which outlives the program: Ctrl+C
// must not leave it at UTF-8, or with the virtual terminal processing the program turned on, and
// the progress line must not stay. The program shares a console of the test's own and waits on a
// pipe as standard input that stays open.
TEST(WindowsConsole, TheConsoleProgramGivesBackTheCodePageOnCtrlC) {
    ::FreeConsole();
    ASSERT_TRUE(::AllocConsole());
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE consoleOutput = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                               &inheritable, OPEN_EXISTING, 0, nullptr);
    const HANDLE consoleInput = ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                              &inheritable, OPEN_EXISTING, 0, nullptr);
    ASSERT_TRUE(::SetConsoleOutputCP(437));
    DWORD originalMode = 0;
    ASSERT_TRUE(::GetConsoleMode(consoleOutput, &originalMode));
    ASSERT_TRUE(::SetConsoleMode(consoleOutput, originalMode & ~DWORD{ENABLE_VIRTUAL_TERMINAL_PROCESSING}));
    originalMode &= ~DWORD{ENABLE_VIRTUAL_TERMINAL_PROCESSING};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ASSERT_TRUE(::CreatePipe(&readEnd, &writeEnd, &inheritable, 0));
    ::SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = readEnd;
    startup.hStdOutput = consoleOutput;
    startup.hStdError = consoleOutput;
    std::wstring commandLine = L"\"" + PathFromUtf8(CLI_EXE).wstring() + L"\" --sha256 -";
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(::CreateProcessW(PathFromUtf8(CLI_EXE).c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                                 nullptr, nullptr, &startup, &process));
    for (int i = 0; i < 200 && ::GetConsoleOutputCP() != CP_UTF8; ++i) ::Sleep(50);
    EXPECT_EQ(::GetConsoleOutputCP(), static_cast<UINT>(CP_UTF8)) << "the program's own code page";
    DWORD programsMode = 0;
    EXPECT_TRUE(::GetConsoleMode(consoleOutput, &programsMode));
    // More than a second of input shows the progress line; a console that does not take escape
    // sequences (the program could not turn them on) must show none as text.
    const std::string piece(100000, '\0');
    for (int i = 0; i < 15; ++i) {
        DWORD done = 0;
        ::WriteFile(writeEnd, piece.data(), static_cast<DWORD>(piece.size()), &done, nullptr);
        ::Sleep(100);
    }
    const std::wstring screen = ConsoleText(consoleOutput);
    std::string shown;
    for (const wchar_t c : screen) shown += c < 128 ? static_cast<char>(c) : '?';
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    EXPECT_NE(screen.find(L"MB/s"), std::wstring::npos) << "the progress line: " << shown;
    if ((programsMode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0) {
        EXPECT_EQ(screen.find(L"[K"), std::wstring::npos) << shown;
    }
    const PHANDLER_ROUTINE survive = [](DWORD) -> BOOL { return TRUE; };
    ::SetConsoleCtrlHandler(survive, TRUE);
    // Ctrl+C typed into the console, which turns it into the event for every process of the
    // console; this one goes on.
    INPUT_RECORD keys[2]{};
    for (int i = 0; i < 2; ++i) {
        keys[i].EventType = KEY_EVENT;
        keys[i].Event.KeyEvent.bKeyDown = i == 0;
        keys[i].Event.KeyEvent.wRepeatCount = 1;
        keys[i].Event.KeyEvent.wVirtualKeyCode = 'C';
        keys[i].Event.KeyEvent.uChar.UnicodeChar = 3;
        keys[i].Event.KeyEvent.dwControlKeyState = LEFT_CTRL_PRESSED;
    }
    DWORD written = 0;
    ASSERT_TRUE(::WriteConsoleInputW(consoleInput, keys, 2, &written));
    EXPECT_EQ(::WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0);
    EXPECT_EQ(::GetConsoleOutputCP(), 437u);
    {
        std::string after;
        for (const wchar_t c : ConsoleText(consoleOutput)) after += c < 128 ? static_cast<char>(c) : '?';
        while (!after.empty() && after.back() == ' ') after.pop_back();
        EXPECT_EQ(after.find("MB/s"), std::string::npos) << "the line erased: " << after << " mode " << programsMode;
    }
    DWORD mode = 0;
    EXPECT_TRUE(::GetConsoleMode(consoleOutput, &mode));
    EXPECT_EQ(mode, originalMode) << "the mode of the console, with or without virtual terminal processing";
    ::CloseHandle(writeEnd);
    ::CloseHandle(readEnd);
    ::TerminateProcess(process.hProcess, 1);  // should it still run
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    ::SetConsoleCtrlHandler(survive, FALSE);
    ::CloseHandle(consoleInput);
    ::CloseHandle(consoleOutput);
    ::FreeConsole();
}

}  // namespace
}  // namespace tessmoor::test
