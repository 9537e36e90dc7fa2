// The real program where scripts, services and containers run it: standard descriptors closed,
// few descriptors, no threads, little memory. Every file still gets its own checksum, or a
// message naming it; never another file's checksum. POSIX only: coreutils is the yardstick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellCommand.h"
#include "TemporaryFolder.h"

namespace tessmoor {
namespace {

class HostileEnvironment : public ::testing::Test {
protected:
    // The shell's output of `command` run in the folder, then its exit status on a line.
    TShellResult Run(const std::string& command) {
        return Shell("cd " + Quoted(folder_.Path().string()) + " && bash -c " + Quoted(command + "; echo \"$?\""));
    }

    const std::string cli_ = Quoted(TESSMOOR_CLI);
    test::TTemporaryFolder folder_;
};

// Helper threads open files while "-" is read: a closed descriptor 0 given to one of them would
// make "-" read that file, and the file read what is left of it.
TEST_F(HostileEnvironment, AClosedStandardDescriptorIsNeverAnotherFilesNumber) {
    std::string files;
    for (int i = 1; i <= 6; ++i) {
        folder_.Write("c" + std::to_string(i), std::string(1, static_cast<char>(i)) + std::string(200000, 'x'));
        files += " c" + std::to_string(i);
    }
    const std::string theirs = Run("sha256sum" + files).out;
    const std::string badStandardInput = "tessmoor-cli: Unable to read file \"-\": Bad file descriptor\n";
    for (int run = 0; run < 100; ++run) {
        const TShellResult ours = Run(cli_ + " --sha256 -" + files + " <&- 2>err; s=$?; cat err; (exit $s)");
        ASSERT_EQ(ours.out, theirs.substr(0, theirs.size() - 2) + badStandardInput + "2\n") << "run " << run;
    }

    // The same output as coreutils; the status is this program's own (2 where a file could not
    // be hashed, coreutils says 1).
    const std::string dashList = "printf '%s  -\\n' " + std::string(64, '0') + " > dash.list; ";
    const struct {
        std::string ours, theirs, status;
    } cases[] = {
        {cli_ + " --sha256 - <(echo hello) <&-", "sha256sum - <(echo hello) <&-", "2"},
        {cli_ + " --sha256 c1 2>&-", "sha256sum c1 2>&-", "0"},
        {cli_ + " -c <&-", "sha256sum -c <&-", "1"},
        {dashList + cli_ + " -c dash.list <&-", dashList + "sha256sum -c dash.list <&-", "1"},
    };
    for (const auto& c : cases) {
        const std::string ours = Run(c.ours + " 2>/dev/null").out;
        const std::string theirs = Run(c.theirs + " 2>/dev/null").out;
        const std::size_t oursEnd = ours.rfind('\n', ours.size() - 2) + 1;
        const std::size_t theirsEnd = theirs.rfind('\n', theirs.size() - 2) + 1;
        EXPECT_EQ(ours.substr(0, oursEnd), theirs.substr(0, theirsEnd)) << c.ours;
        EXPECT_EQ(ours.substr(oursEnd), c.status + "\n") << c.ours;
    }
}

}  // namespace
}  // namespace tessmoor
