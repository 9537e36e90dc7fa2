// The progress line on a real terminal: tmux gives the program a terminal of a known size and
// shows what is on its screen; `script` records the bytes the program sends to one. POSIX only.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ShellCommand.h"
#include "TemporaryFolder.h"
#include "cli/DisplayWidth.h"

namespace tessmoor {
namespace {

constexpr unsigned kColumns = 60;

// A name that would wrap a row of 60 columns, with the escape sequence that sets a terminal's
// title in it.
constexpr const char* kLongName = "progress-of-a-file-with-a-very-long-name-that-would-wrap-the-row-\\e]0;owned\\a-end";

class Terminal : public ::testing::Test {
protected:
    void SetUp() override {
        // A server of its own, named after the folder: under TMUX_TMPDIR or /tmp, since a socket's
        // address is too short for a path in a deep TMPDIR.
        server_ = Quoted(folder_.Path().filename().string());
        // A shell of its own without profile, in a window of kColumns columns, started in the
        // folder so that the commands typed stay short whatever TMPDIR is; no status row.
        ASSERT_EQ(Tmux("-f /dev/null new-session -d -x " + std::to_string(kColumns) + " -y 12 -s test -c " +
                       Quoted(folder_.Path().string()) +
                       " 'env -i PATH=/usr/bin:/bin TERM=xterm-256color bash --norc --noprofile'")
                      .status,
                  0);
        Tmux("set -g status off");
        socketPath_ = Tmux("display -p '#{socket_path}'").out;
        if (!socketPath_.empty() && socketPath_.back() == '\n') socketPath_.pop_back();
        title_ = Tmux("display -p -t test '#{pane_title}'").out;
        // Keys typed before the shell reads them would show twice: the terminal's echo, then the
        // shell's after its prompt.
        ASSERT_TRUE(Eventually([&] { return !LastRow().empty(); })) << "no prompt";
    }
    void TearDown() override {
        Tmux("kill-server");
        if (!socketPath_.empty()) std::filesystem::remove(socketPath_);  // the server leaves it
    }

    TShellResult Tmux(const std::string& arguments) { return Shell("tmux -L " + server_ + " " + arguments + " 2>&1"); }

    // Writes a script that hashes a FIFO fed with 100 kB every tenth of a second for as long as
    // the file "more" is there (FinishHashing removes it), run in the background when
    // `background` (its process id in the file "pid"), then says its status; and types the short
    // command that runs it into the shell, which is in the folder.
    void StartHashing(bool background = false) {
        const std::string hash = Quoted(TESSMOOR_CLI) + " --sha256 \"$name\"";
        folder_.Write("more", "");
        folder_.Write("hash.sh", "cd " + Quoted(folder_.Path().string()) + "\nname=$'" + kLongName +
                                     "'\nrm -f \"$name\"; mkfifo \"$name\"\n"
                                     "(while [ -e more ]; do head -c 100000 /dev/zero; sleep 0.1; done > \"$name\") &\n" +
                                     (background ? hash + " & echo $! > pid; wait $!\n" : hash + "\n") +
                                     "echo \"status $?\"\n");
        Tmux("send-keys -t test 'bash hash.sh' Enter");
    }
    void FinishHashing() { std::filesystem::remove(folder_.Path() / "more"); }

    std::vector<std::string> Screen() {
        std::istringstream lines(Tmux("capture-pane -p -t test").out);
        std::vector<std::string> rows;
        for (std::string row; std::getline(lines, row);) rows.push_back(row);
        return rows;
    }

    // The rows of the screen that show progress.
    std::vector<std::string> ProgressRows() {
        std::vector<std::string> rows;
        for (const std::string& row : Screen())
            if (row.find("MB/s") != std::string::npos) rows.push_back(row);
        return rows;
    }

    // The last row that shows anything.
    std::string LastRow() {
        const std::vector<std::string> rows = Screen();
        for (auto row = rows.rbegin(); row != rows.rend(); ++row)
            if (!row->empty()) return *row;
        return {};
    }

    bool ScreenShows(const std::string& text) {
        for (const std::string& row : Screen())
            if (row.find(text) != std::string::npos) return true;
        return false;
    }

    // Waits up to 20 s for `condition`.
    static bool Eventually(const std::function<bool()>& condition) {
        for (int i = 0; i < 400; ++i) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    test::TTemporaryFolder folder_;
    std::string server_;
    std::string socketPath_;
    std::string title_;
};

// Refreshed five times a second, the line stays narrower than the terminal's row: nothing
// wraps, nothing is left behind, and the name's escape sequence reaches the terminal only quoted.
TEST_F(Terminal, TheProgressLineKeepsToOneRowAndIsErasedAtTheEnd) {
    StartHashing();
    ASSERT_TRUE(Eventually([&] { return !ProgressRows().empty(); })) << Tmux("capture-pane -p -t test").out;
    for (int look = 0; look < 3; ++look) {
        const std::vector<std::string> rows = ProgressRows();
        ASSERT_EQ(rows.size(), 1u) << Tmux("capture-pane -p -t test").out;
        EXPECT_LE(DisplayWidth(rows[0]) + 3, kColumns) << rows[0];
        EXPECT_NE(rows[0].find("…"), std::string::npos) << rows[0];
        const std::vector<std::string> screen = Screen();
        EXPECT_EQ(screen.size() - std::count(screen.begin(), screen.end(), ""), 2u) << "the command and the line";
        EXPECT_EQ(Tmux("display -p -t test '#{pane_title}'").out, title_);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    FinishHashing();
    ASSERT_TRUE(Eventually([&] { return ScreenShows("status 0"); })) << Tmux("capture-pane -p -t test").out;
    EXPECT_TRUE(ProgressRows().empty()) << Tmux("capture-pane -p -t test").out;
}

// Ctrl+C and SIGTERM end the program as they would, with the line erased first.
TEST_F(Terminal, AnInterruptErasesTheProgressLine) {
    for (const bool terminate : {false, true}) {
        SCOPED_TRACE(terminate ? "SIGTERM" : "Ctrl+C");
        Tmux("send-keys -t test clear Enter");
        StartHashing(terminate);
        ASSERT_TRUE(Eventually([&] { return !ProgressRows().empty(); })) << Tmux("capture-pane -p -t test").out;
        if (terminate)
            Shell("kill -TERM $(cat " + Quoted(folder_.Utf8("pid")) + ")");
        else
            Tmux("send-keys -t test C-c");
        ASSERT_TRUE(Eventually([&] { return ScreenShows("status 143") || LastRow().starts_with("bash"); }))
            << Tmux("capture-pane -p -t test").out;
        ASSERT_TRUE(Eventually([&] { return ProgressRows().empty(); })) << Tmux("capture-pane -p -t test").out;
        FinishHashing();
    }
}

// The bytes sent to the terminal: escape sequences only where TERM says the terminal takes
// them; a dumb terminal, or none named, gets "\r" and blanks. With --status there is no line.
TEST_F(Terminal, EscapeSequencesGoOnlyWhereTheTerminalTakesThem) {
    const struct {
        std::string environment, command;
        bool escapes, drawn;
    } cases[] = {
        {"TERM=xterm-256color", "-c sums", true, true},
        {"TERM=dumb", "-c sums", false, true},
        {"", "-c sums", false, true},
        {"TERM=xterm-256color", "-c --status sums", false, false},
    };
    // All at once, each with a FIFO and a terminal of its own: each takes three seconds.
    std::string all;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string fifo = "progress" + std::to_string(i) + ".fifo";
        const std::string script = "name=" + fifo + "; mkfifo $name; printf '%s  %s\\n' " + std::string(64, '0') +
                                   " $name > sums" + std::to_string(i) +
                                   "; (for i in $(seq 30); do head -c 100000 /dev/zero; sleep 0.1; done > $name) & "
                                   "env -i PATH=/usr/bin:/bin " + cases[i].environment + " " + Quoted(TESSMOOR_CLI) +
                                   " " + cases[i].command + std::to_string(i) + " 2>&1 >/dev/null";
        all += "script -q -e -c " + Quoted(script) + " /dev/null > raw" + std::to_string(i) + " & ";
    }
    Shell("cd " + Quoted(folder_.Path().string()) + " && { " + all + "wait; }");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.environment + " " + c.command);
        std::ifstream file(folder_.Path() / ("raw" + std::to_string(i)), std::ios::binary);
        const std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(raw.find("MB/s") != std::string::npos, c.drawn) << raw;
        EXPECT_EQ(raw.find("\033[K") != std::string::npos, c.escapes) << raw;
        if (!c.escapes) {
            EXPECT_EQ(raw.find('\033'), std::string::npos) << raw;
        }
    }
}

}  // namespace
}  // namespace tessmoor
