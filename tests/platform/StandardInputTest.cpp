#include <gtest/gtest.h>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>
#endif

#include "platform/File.h"

namespace tessmoor::test {
namespace {

// Puts a pipe in place of the process's standard input for the life of the object, writes the
// pieces into it (an empty piece is an empty write) and closes the writing end.
class TStandardInputFromPipe {
public:
    explicit TStandardInputFromPipe(const std::vector<std::string>& pieces) {
#ifdef _WIN32
        HANDLE writeEnd = nullptr;
        EXPECT_TRUE(::CreatePipe(&readEnd_, &writeEnd, nullptr, 1 << 16));
        for (const std::string& piece : pieces) {
            DWORD written = 0;
            EXPECT_TRUE(::WriteFile(writeEnd, piece.data(), static_cast<DWORD>(piece.size()), &written, nullptr));
        }
        ::CloseHandle(writeEnd);
        saved_ = ::GetStdHandle(STD_INPUT_HANDLE);
        ::SetStdHandle(STD_INPUT_HANDLE, readEnd_);
#else
        int ends[2];
        EXPECT_EQ(::pipe(ends), 0);
        for (const std::string& piece : pieces) EXPECT_EQ(::write(ends[1], piece.data(), piece.size()), ssize_t(piece.size()));
        ::close(ends[1]);
        saved_ = ::dup(STDIN_FILENO);
        ::dup2(ends[0], STDIN_FILENO);
        ::close(ends[0]);
#endif
    }

    ~TStandardInputFromPipe() {
#ifdef _WIN32
        ::SetStdHandle(STD_INPUT_HANDLE, saved_);
        ::CloseHandle(readEnd_);
#else
        ::dup2(saved_, STDIN_FILENO);
        ::close(saved_);
#endif
    }

private:
#ifdef _WIN32
    HANDLE readEnd_ = nullptr;
    HANDLE saved_ = nullptr;
#else
    int saved_ = -1;
#endif
};

// The writer's empty write must not end the data early, and the closed pipe must end it without
// an error.
TEST(StandardInput, IsReadToTheEndOfThePipeAndHasNoStamp) {
    const TStandardInputFromPipe input({"first piece, ", "", "second piece"});
    TInputFile file = TInputFile::StandardInput();
    EXPECT_EQ(file.Path(), "-");
    EXPECT_FALSE(file.Stamp().has_value());

    std::string buffer(100, '\0');
    const std::size_t got = file.Read(buffer.data(), buffer.size());
    EXPECT_EQ(buffer.substr(0, got), "first piece, second piece");
    EXPECT_EQ(file.Read(buffer.data(), buffer.size()), 0u);
}

#ifndef _WIN32
// On a terminal, Ctrl+D at the start of a line ends the input; a second read would wait for more.
TEST(StandardInput, EndsAtOnceAtATerminalsEndOfInput) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    // "abc" then Ctrl+D hands over "abc"; the next Ctrl+D is the end; what follows must not be read.
    const std::string typed = "abc\x04\x04typed later\n\x04";
    ASSERT_EQ(::write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    ::tcdrain(master);

    const int saved = ::dup(STDIN_FILENO);
    ::dup2(terminal, STDIN_FILENO);
    {
        TInputFile file = TInputFile::StandardInput();
        std::string buffer(100, '\0');
        const std::size_t got = file.Read(buffer.data(), buffer.size());
        EXPECT_EQ(buffer.substr(0, got), "abc");
        EXPECT_EQ(file.Read(buffer.data(), buffer.size()), 0u);
    }
    ::dup2(saved, STDIN_FILENO);
    ::close(saved);
    ::close(terminal);
    ::close(master);
}
#endif

}  // namespace
}  // namespace tessmoor::test
