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

std::vector<TFileJob> JobsFor(const std::vector<std::string>& files, TAlgorithmSet algorithms = TAlgorithmSet::All()) {
    std::vector<TFileJob> jobs;
    for (const std::string& file : files) jobs.push_back({file, algorithms});
    return jobs;
}

std::string MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

// Small files of every size class around the block length, one above the size that is left to
// the caller, a missing file, a folder, standard input, and a file named twice; more files than
// the helpers may run ahead.
std::vector<std::string> MixedFiles(const test::TTemporaryFolder& folder) {
    std::vector<std::string> files;
    for (int i = 0; i < 150; ++i)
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
    const std::vector<TFileJob> jobs = JobsFor(files);
    for (const unsigned helpers : {0u, 1u, 3u}) {
        TFilesAhead ahead(jobs, helpers);
        for (std::size_t index = 0; index < files.size(); ++index) {
            const std::optional<THashedAhead> hashed = ahead.Take(index);
            const std::string& file = files[index];
            if (file == "-" || file.ends_with("large")) {
                EXPECT_FALSE(hashed) << file << " is the caller's";
                continue;
            }
            if (!hashed) continue;  // not reached by a helper: the caller hashes it
            if (file.ends_with("missing") || file.ends_with("folder")) {
                ASSERT_TRUE(hashed->error);
                EXPECT_FALSE(hashed->sums);
                EXPECT_NE(MessageOf(hashed->error).find(file), std::string::npos) << MessageOf(hashed->error);
            } else {
                ASSERT_FALSE(hashed->error) << MessageOf(hashed->error);
                ASSERT_TRUE(hashed->sums);
                EXPECT_EQ(*hashed->sums, ComputeChecksums(file)) << file;
            }
        }
    }
}

// Only the asked checksums are computed; the others stay zero.
TEST(FilesAhead, ComputesOnlyTheAskedAlgorithms) {
    const test::TTemporaryFolder folder;
    std::vector<std::string> files;
    for (int i = 0; i < 6; ++i) files.push_back(folder.Write("f" + std::to_string(i), test::RandomBytes(100u + i)));
    const std::vector<TFileJob> jobs = JobsFor(files, {TAlgorithm::SHA1});
    TFilesAhead ahead(jobs, 2);
    for (std::size_t index = 0; index < files.size(); ++index) {
        const std::optional<THashedAhead> hashed = ahead.Take(index);
        if (!hashed) continue;
        ASSERT_TRUE(hashed->sums);
        EXPECT_EQ(hashed->sums->sha1, ComputeChecksums(files[index]).sha1);
        EXPECT_EQ(hashed->sums->md5, TDigest16{});
        EXPECT_EQ(hashed->sums->sha256, TDigest32{});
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
