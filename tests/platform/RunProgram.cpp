/*
 * Starts a program, collects its standard output through a pipe and returns that with its exit
 * code; a program that cannot be started gives a std::runtime_error. On Windows the arguments are
 * quoted into one command line, elsewhere they go to posix_spawn as a list. Both ways close the
 * parent's write end before reading, or the output would never end, and read to the end before
 * waiting, or a child that fills the pipe would block for good.
 */
#include "RunProgram.h"

#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

#include "TemporaryFolder.h"

namespace tessmoor::test {

#ifdef _WIN32

namespace {

std::wstring Wide(const std::string& text) { return PathFromUtf8(text).wstring(); }

// The inverse of the command-line split: blanks and quotes inside quotes, backslashes doubled
// only where they come before a quote.
std::wstring QuotedArgument(const std::wstring& argument) {
    // An empty argument needs its quotes, or it would vanish from the line.
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote the backslashes are doubled and one more escapes the quote itself, so one
        // backslash and a quote become three and a quote. Before other characters they stay as
        // they are.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    // The closing quote follows, so trailing backslashes are doubled to keep them from escaping
    // it.
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

}  // namespace

TProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty()) line += ' ';
        line += Utf8FromPath(QuotedArgument(Wide(argument)));
    }
    return RunProgramWithCommandLine(program, line);
}

TProgramResult RunProgramWithCommandLine(const std::string& program, const std::string& arguments,
                                         bool withStandardInput) {
    const std::wstring programPath = Wide(program);
    // The program name takes no escapes.
    std::wstring commandLine = L"\"" + programPath + L"\"" + (arguments.empty() ? L"" : L" " + Wide(arguments));

    // Makes both pipe ends inheritable; the child needs just the write end, so the read end loses
    // the flag right after.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) throw std::runtime_error("CreatePipe failed");
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = withStandardInput ? ::GetStdHandle(STD_INPUT_HANDLE) : nullptr;
    startup.hStdOutput = writeEnd;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, hence the modifiable buffer. The TRUE lets
    // the child inherit the handles named in startup.
    const BOOL started = ::CreateProcessW(programPath.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                                          nullptr, nullptr, &startup, &process);
    ::CloseHandle(writeEnd);
    if (!started) {
        ::CloseHandle(readEnd);
        throw std::runtime_error("cannot start " + program + ": error " + std::to_string(::GetLastError()));
    }

    TProgramResult result;
    char buffer[4096];
    // ReadFile fails once the last write end is closed, and that ends the loop.
    DWORD got = 0;
    while (::ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr)) result.output.append(buffer, got);
    ::CloseHandle(readEnd);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    // Codes above 0x7FFFFFFF turn negative: 0xC0000005 becomes -1073741819.
    result.exitCode = static_cast<int>(exitCode);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return result;
}

#else

TProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
    // argv holds pointers into program and arguments, which outlive the call. The program comes
    // first by convention, and a null pointer must end the list.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in the order they are added: the write end must become standard
    // output before the originals are closed.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    pid_t child = 0;
    // posix_spawn returns the error number itself, so the message uses that and not errno.
    const int error = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (error != 0) {
        ::close(pipeEnds[0]);
        throw std::runtime_error("cannot start " + program + ": error " + std::to_string(error));
    }

    TProgramResult result;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        // A signal may interrupt the read without ending the output; other failures stop it and
        // keep what has arrived.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        result.output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    // A child ended by a signal has no exit code and is reported as -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

#endif

}  // namespace tessmoor::test
