// Files hashed ahead on helper threads: every outcome must be the one the file gives on its own,
// handed over in the order of the command line, whatever the mix of sizes and failures.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>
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

// Takes every job in order, adding the next ones as room allows, as the console does, and hands
// each to `check` with its index.
template <class TCheck>
void TakeAll(TFilesAhead& ahead, const std::vector<TFileJob>& jobs, TCheck check) {
    std::size_t added = 0;
    for (std::size_t index = 0; index < jobs.size(); ++index) {
        while (added < jobs.size() && ahead.HasRoom()) ahead.Add(jobs[added++]);
        const TTakenJob taken = ahead.Take(index);
        EXPECT_EQ(taken.job.file, jobs[index].file);
        check(index, taken.hashed);
    }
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
        TFilesAhead ahead(helpers);
        TakeAll(ahead, jobs, [&](std::size_t index, const std::optional<THashedAhead>& hashed) {
            const std::string& file = files[index];
            if (file == "-" || file.ends_with("large")) {
                EXPECT_FALSE(hashed) << file << " is the caller's";
                return;
            }
            if (!hashed) return;  // not reached by a helper: the caller hashes it
            if (file.ends_with("missing") || file.ends_with("folder")) {
                ASSERT_TRUE(hashed->error);
                EXPECT_FALSE(hashed->sums);
                EXPECT_NE(MessageOf(hashed->error).find(file), std::string::npos) << MessageOf(hashed->error);
            } else {
                ASSERT_FALSE(hashed->error) << MessageOf(hashed->error);
                ASSERT_TRUE(hashed->sums);
                EXPECT_EQ(*hashed->sums, ComputeChecksums(file)) << file;
            }
        });
    }
}

// Only the asked checksums are computed; the others stay zero.
TEST(FilesAhead, ComputesOnlyTheAskedAlgorithms) {
    const test::TTemporaryFolder folder;
    std::vector<std::string> files;
    for (int i = 0; i < 6; ++i) files.push_back(folder.Write("f" + std::to_string(i), test::RandomBytes(100u + i)));
    const std::vector<TFileJob> jobs = JobsFor(files, {TAlgorithm::SHA1});
    TFilesAhead ahead(2);
    TakeAll(ahead, jobs, [&](std::size_t index, const std::optional<THashedAhead>& hashed) {
        if (!hashed) return;
        ASSERT_TRUE(hashed->sums);
        EXPECT_EQ(hashed->sums->sha1, ComputeChecksums(files[index]).sha1);
        EXPECT_EQ(hashed->sums->md5, TDigest16{});
        EXPECT_EQ(hashed->sums->sha256, TDigest32{});
    });
}

// A held job waits for its release, however long: the algorithms added meanwhile are all computed.
TEST(FilesAhead, AHeldJobIsStartedOnlyOnceReleasedWithEveryAlgorithmAdded) {
    const test::TTemporaryFolder folder;
    TFilesAhead ahead(3);
    std::vector<std::string> files;
    for (int i = 0; i < 8; ++i) {
        files.push_back(folder.Write("f" + std::to_string(i), test::RandomBytes(1000u + i)));
        ahead.Add({files.back(), {TAlgorithm::MD5}}, true);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // time for helpers that would not wait
    for (std::size_t index = 0; index < files.size(); ++index) ahead.Extend(index, TAlgorithm::SHA256);
    ahead.Release(files.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // time for the helpers to hash them
    std::size_t hashedAhead = 0;
    for (std::size_t index = 0; index < files.size(); ++index) {
        const TTakenJob taken = ahead.Take(index);
        EXPECT_EQ(taken.job.algorithms, (TAlgorithmSet{TAlgorithm::MD5, TAlgorithm::SHA256}));
        if (!taken.hashed) continue;
        ++hashedAhead;
        ASSERT_TRUE(taken.hashed->sums);
        const TChecksums expected = ComputeChecksums(files[index]);
        EXPECT_EQ(taken.hashed->sums->md5, expected.md5);
        EXPECT_EQ(taken.hashed->sums->sha256, expected.sha256);
        EXPECT_EQ(taken.hashed->sums->sha1, TDigest20{});
    }
    EXPECT_GT(hashedAhead, 0u);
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
