// The real program where scripts, services and containers run it: standard descriptors closed,
// few descriptors, no threads, little memory. Every file still gets its own checksum, or a
// message naming it; never another file's checksum. POSIX only: coreutils is the yardstick.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "ShellCommand.h"
#include "TemporaryFolder.h"

namespace tessmoor {
namespace {

// The sanitizers reserve terabytes of address space for their shadow memory: a limit on it stops
// them before the program starts.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
constexpr const char* kSanitizedSkip = "ulimit -v leaves no room for a sanitizer's shadow memory";
// LeakSanitizer's check at the end needs a thread of its own, which a process limit refuses.
#ifdef __SANITIZE_ADDRESS__
constexpr const char* kWithoutLeakCheck = "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" ";
#else
constexpr const char* kWithoutLeakCheck = "";
#endif

class HostileEnvironment : public ::testing::Test {
protected:
    // The shell's output of `command` run in the folder, then its exit status on a line.
    TShellResult Run(const std::string& command) {
        return Shell("cd " + Quoted(folder_.Path().string()) + " && bash -c " + Quoted(command + "; echo \"$?\""));
    }

    // Small files of every size around the threaded size and two large ones, and coreutils' list
    // of them.
    void WriteFiles() {
        for (int i = 1; i <= 20; ++i) folder_.Write("s" + std::to_string(i), std::string(static_cast<std::size_t>(i) * 30000, static_cast<char>('a' + i)));
        folder_.Write("large1", std::string(3 << 20, 'L'));
        folder_.Write("large2", std::string((1 << 20) + 1, 'M'));
        ASSERT_EQ(Run("sha256sum large1 s* large2 > sums").out, "0\n");
    }

    // Under `limit` (a shell prefix), both the printed checksums and the checks of their list are
    // coreutils' own, every time; `program` is the program as the prefix names it.
    void ExpectEveryChecksum(const std::string& limit, const std::string& checkLimit, int runs,
                             const std::string& program) {
        const std::string theirs = Run("sha256sum large1 s* large2").out;
        const std::string theirCheck = Run("sha256sum -c sums").out;
        for (int run = 0; run < runs; ++run) {
            EXPECT_EQ(Run(limit + program + " --sha256 large1 s* large2 2>&1").out, theirs) << limit << ", run " << run;
            EXPECT_EQ(Run(checkLimit + program + " -c sums 2>&1").out, theirCheck) << checkLimit << ", run " << run;
        }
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

// Too little address space for a second thread's stack: the one-pass routine goes on with the
// threads it got, down to the calling thread alone, and so do the files hashed ahead.
TEST_F(HostileEnvironment, WithoutRoomForThreadsEveryFileIsStillHashed) {
    if (kSanitized) GTEST_SKIP() << kSanitizedSkip;
    WriteFiles();
    ExpectEveryChecksum("ulimit -v 20000; ", "ulimit -v 20000; ", 1, cli_);
}

// A process limit (a container's pids limit) leaves no thread at all. Root ignores the limit:
// the program runs as "nobody".
TEST_F(HostileEnvironment, UnderAProcessLimitEveryFileIsStillHashed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the program as nobody, whom the limit binds";
    WriteFiles();
    // A copy of the program beside the files, all readable by nobody, wherever the build lies.
    ASSERT_EQ(Run("cp " + cli_ + " tessmoor-cli && chmod -R a+rX .").out, "0\n");
    const std::string asNobody = std::string(kWithoutLeakCheck) + "runuser -u nobody -- bash -c 'ulimit -u 1 && exec \"$0\" \"$@\"' ";
    ExpectEveryChecksum(asNobody, asNobody, 1, "./tessmoor-cli");
}

// One descriptor beyond the standard ones (two with the list): helpers that find none leave
// their file to the caller, which waits for theirs to be free.
TEST_F(HostileEnvironment, WithOneDescriptorEveryFileIsStillHashed) {
    WriteFiles();
    // Only the standard descriptors open, whatever the test's runner passes on.
    const std::string closeOthers = "for fd in /proc/$$/fd/*; do n=${fd##*/}; [ \"$n\" -gt 2 ] && eval \"exec $n>&-\"; done; ";
    ExpectEveryChecksum(closeOthers + "prlimit --nofile=4 ", closeOthers + "prlimit --nofile=5 ", 10, cli_);
}

// Memory runs out on a line of 200 MB: the verdicts known so far are written, then a message
// naming what was being read, and the status is 2; never an abort.
TEST_F(HostileEnvironment, RunningOutOfMemoryEndsWithAMessageAfterTheVerdictsKnown) {
    if (kSanitized) GTEST_SKIP() << kSanitizedSkip;
    folder_.Write("a", "abc");
    ASSERT_EQ(Run("sha256sum a > good.list").out, "0\n");
    const std::string hugeLine = "<(printf '%064d  ' 0; head -c 200000000 /dev/zero | tr '\\0' x)";
    EXPECT_EQ(Run("ulimit -v 100000; " + cli_ + " -c good.list " + hugeLine + " 2>err; s=$?; cat err; (exit $s)").out,
              "a: OK\ntessmoor-cli: Out of memory while reading line 1 of \"/dev/fd/63\"\n2\n");
}

}  // namespace
}  // namespace tessmoor
