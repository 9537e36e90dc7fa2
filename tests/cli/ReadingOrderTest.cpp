// Reading ahead is invisible: whatever the program reads ahead on its helpers, the results, their
// order and the exit status are those of reading each argument or list line to its end before
// opening the next, which is what coreutils does. Each scenario runs once with this program and
// once with sha256sum, in a folder of its own, through bash. POSIX only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ShellCommand.h"
#include "TemporaryFolder.h"

namespace tessmoor {
namespace {

namespace fs = std::filesystem;

// Sums of "a", "b", "abc", "new\n" and of nothing, for the lists the scenarios write.
constexpr const char* kSumsOfTexts =
    "a=ca978112ca1bbdcafac231b39a23dc4da786eff8147c4e72b9807785afee48bb; "
    "b=3e23e8160039594a33894f6564e1b1348bbd7a0088d42c4acb73eeaed59c009d; "
    "abc=ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad; "
    "new=7aa7a5359173d05b63cfd682e3c38487f3cb4f7f1d60659fe59fab1505977d4c; "
    "empty=e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855; ";

// Waits up to 20 s for the file "out" to hold a line matching $1.
constexpr const char* kAwaitLine =
    "await() { for i in $(seq 400); do grep -q -- \"$1\" out 2>/dev/null && return; sleep 0.05; done; }; ";

struct TScenario {
    const char* name;
    bool check;  // -c: the tool reads lists
    // Runs the tool as T, writing its standard output to "out" and its exit status to "status";
    // "shown" holds what the output showed at a chosen moment.
    std::string script;
    int ourStatus = -1;  // where it differs from coreutils: 2 for a file that could not be hashed
};

struct TOutcome {
    std::string out, shown, status;
};

std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TOutcome RunScenario(const fs::path& folder, const std::string& tool, const std::string& script) {
    fs::create_directories(folder);
    const std::string body = std::string(kSumsOfTexts) + kAwaitLine + "T() { " + tool + " \"$@\"; }; " + script;
    // A program that waits for ever is stopped: its outcome then shows what it failed to do.
    Shell("cd " + Quoted(folder.string()) + " && timeout -k 5 30 bash -c " + Quoted(body) + " >/dev/null 2>&1");
    return {Read(folder / "out"), Read(folder / "shown"), Read(folder / "status")};
}

TEST(ReadingOrder, IsThatOfReadingEachFileToItsEndBeforeTheNext) {
    const TScenario scenarios[] = {
        // The stream first keeps the program busy while helpers could run ahead.
        {"a FIFO named twice is opened twice, in turn", false,
         "mkfifo ff; T <(sleep 1; echo slow) ff ff > out & p=$!; printf a > ff; await '  ff$'; printf b > ff; "
         "wait $p; echo $? > status"},
        {"a FIFO listed twice, far apart, is opened twice, in turn", true,
         "mkfifo ff; echo x > small; { echo \"$a  ff\"; for i in $(seq 17); do sha256sum small; done; "
         "echo \"$b  ff\"; } > sums; T sums > out & p=$!; printf a > ff; await '^ff: '; printf b > ff; "
         "wait $p; echo $? > status"},
        {"a file is read after a stream named before it that rewrites it", false,
         "echo old > f; T <(sleep 1; echo new > f) f > out; echo $? > status"},
        {"a file that a stream named before it creates is read", false,
         "T <(sleep 1; printf data | tee dl.bin) dl.bin > out; echo $? > status"},
        {"a listed file is read after a FIFO listed before it whose writer rewrites it", true,
         "mkfifo ff; echo old > f; printf '%s  ff\\n%s  f\\n' $abc $new > sums; "
         "(printf abc; sleep 1; echo new > f) > ff & T sums > out; echo $? > status"},
        // What is known is shown before the program waits for a FIFO that nobody writes to yet.
        {"a checksum is shown before a FIFO's writer comes", false,
         "mkfifo ff; printf a > a; T a ff > out & p=$!; await '  a$'; cp out shown; printf b > ff; "
         "wait $p; echo $? > status"},
        {"a verdict is shown before a listed FIFO's writer comes", true,
         "mkfifo ff; printf a > a; printf '%s  a\\n%s  ff\\n' $a $b > sums; T sums > out & p=$!; await '^a: '; "
         "cp out shown; printf b > ff; wait $p; echo $? > status"},
        // Standard input closed: the names of standard input name no file.
        {"names of a closed standard input", false,
         "T /dev/stdin /dev/fd/0 /proc/self/fd/0 //dev//stdin <&- > out; echo $? > status", 2},
        {"a listed name of a closed standard input", true,
         "printf '%s  /dev/stdin\\n%s  /dev/fd/0\\n' $empty $empty > sums; T sums <&- > out; echo $? > status"},
        {"a listed name of a closed standard input, --ignore-missing", true,
         "printf '%s  /dev/stdin\\n' $empty > sums; T --ignore-missing sums <&- > out; echo $? > status"},
    };
    const test::TTemporaryFolder folder;
    const std::string cli = Quoted(TESSMOOR_CLI);
    int index = 0;
    for (const TScenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        const std::string name = std::to_string(index++);
        const TOutcome theirs = RunScenario(folder.Path() / (name + "-coreutils"),
                                            scenario.check ? "sha256sum -c" : "sha256sum", scenario.script);
        const TOutcome ours = RunScenario(folder.Path() / (name + "-ours"),
                                          scenario.check ? cli + " -c" : cli + " --sha256", scenario.script);
        ASSERT_FALSE(theirs.status.empty()) << "coreutils did not finish";
        EXPECT_EQ(ours.out, theirs.out);
        EXPECT_EQ(ours.shown, theirs.shown);
        EXPECT_EQ(ours.status, scenario.ourStatus < 0 ? theirs.status : std::to_string(scenario.ourStatus) + "\n");
    }
}

}  // namespace
}  // namespace tessmoor
