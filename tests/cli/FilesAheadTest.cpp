// Files hashed ahead on helper threads: every outcome must be the one the file gives on its own,
// handed over in the order of the command line, whatever the mix of sizes and failures.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/FilesAhead.h"
#include "cli/Run.h"
#include "digest/Checksums.h"
#include "RandomBytes.h"
#include "TemporaryFolder.h"

namespace tessmoor {
namespace {

// Small files of every size class around the block length, one above the size that is left to
// the caller, a missing file, a folder, standard input, and a file named twice.
std::vector<std::string> MixedFiles(const test::TTemporaryFolder& folder) {
    std::vector<std::string> files;
    for (int i = 0; i < 40; ++i)
        files.push_back(folder.Write("small-" + std::to_string(i), test::RandomBytes(static_cast<std::size_t>(i * 97))));
    files.insert(files.begin() + 3, folder.Write("large", test::RandomBytes(kThreadedChecksumsFromSize + 1)));
    files.insert(files.begin() + 7, folder.Utf8("missing"));
    files.insert(files.begin() + 11, folder.MakeFolder("folder"));
    files.insert(files.begin() + 13, "-");
    files.push_back(files[5]);
    return files;
}

TEST(FilesAhead, EveryOutcomeIsTheFilesOwnInCommandLineOrder) {
    const test::TTemporaryFolder folder;
    const std::vector<std::string> files = MixedFiles(folder);
    for (const unsigned helpers : {0u, 1u, 3u}) {
        TFilesAhead ahead(files, helpers);
        for (std::size_t index = 0; index < files.size(); ++index) {
            const std::optional<THashedAhead> hashed = ahead.Take(index);
            const std::string& file = files[index];
            if (file == "-" || file.ends_with("large")) {
                EXPECT_FALSE(hashed) << file << " is the caller's";
                continue;
            }
            if (!hashed) continue;  // not reached by a helper: the caller hashes it
            if (file.ends_with("missing") || file.ends_with("folder")) {
                EXPECT_FALSE(hashed->sums);
                EXPECT_NE(hashed->error.find(file), std::string::npos) << hashed->error;
            } else {
                ASSERT_TRUE(hashed->sums) << hashed->error;
                EXPECT_EQ(*hashed->sums, ComputeChecksums(file)) << file;
            }
        }
    }
}

TEST(FilesAhead, TheConsoleOutputOfManyFilesIsTheirOutputsOneByOne) {
    const test::TTemporaryFolder folder;
    std::vector<std::string> files = MixedFiles(folder);
    std::erase(files, "-");
    std::ostringstream out, err, expectedOut, expectedErr;
    const int status = RunCli(files, out, err, false);
    for (const std::string& file : files) RunCli({file}, expectedOut, expectedErr, false);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(out.str(), expectedOut.str());
    EXPECT_EQ(err.str(), expectedErr.str());
}

}  // namespace
}  // namespace tessmoor
