// Files hashed ahead on helper threads: every outcome must be the one the file gives on its own,
// handed over in the order of the command line, whatever the mix of sizes and failures.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "cli/FilesAhead.h"

#ifndef _WIN32
#include <filesystem>
#include <sys/stat.h>
#endif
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
        check(index, taken);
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
        TakeAll(ahead, jobs, [&](std::size_t index, const TTakenJob& taken) {
            const std::string& file = files[index];
            const std::optional<THashedAhead>& hashed = taken.hashed;
            if (file == "-" || file.ends_with("large")) {
                EXPECT_FALSE(hashed) << file << " is the caller's";
                EXPECT_EQ(taken.look.kind, file == "-" ? TLookKind::Stream : TLookKind::Regular) << file;
                return;
            }
            if (file.ends_with("missing") || file.ends_with("folder")) {
                EXPECT_EQ(taken.look.kind, TLookKind::Refused) << file;
                ASSERT_TRUE(taken.look.failure) << file;
                EXPECT_NE(std::string(taken.look.failure->what()).find(file), std::string::npos);
                EXPECT_FALSE(hashed);
            } else {
                // Small regular files are hashed before they are taken, by a helper or the caller.
                ASSERT_TRUE(hashed) << file;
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
    TakeAll(ahead, jobs, [&](std::size_t index, const TTakenJob& taken) {
        const std::optional<THashedAhead>& hashed = taken.hashed;
        ASSERT_TRUE(hashed && hashed->sums);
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

#ifndef _WIN32
// Files named after a stream are looked at only once the stream has been taken and read: here a
// file that appears and one that changes meanwhile, after helpers had every chance to run ahead.
// A later job shares an earlier one's read only where no stream lies between.
TEST(FilesAhead, NothingNamedAfterAStreamIsLookedAtBeforeItsEnd) {
    const test::TTemporaryFolder folder;
    const std::string before = folder.Write("before", "old");
    const std::string later = folder.Utf8("later");
    const std::string stream = folder.Utf8("fifo");
    ASSERT_EQ(::mkfifo(stream.c_str(), 0600), 0);
    for (const unsigned helpers : {0u, 2u}) {
        folder.Write("before", "old");
        std::filesystem::remove(later);
        TFilesAhead ahead(helpers);
        ahead.Add({before, {TAlgorithm::MD5}});
        EXPECT_TRUE(ahead.MayJoin(0));
        ahead.Add({stream, {TAlgorithm::MD5}});
        ahead.Add({later, {TAlgorithm::MD5}});
        ahead.Add({before, {TAlgorithm::MD5}});
        EXPECT_FALSE(ahead.MayJoin(0)) << "a stream lies between";
        EXPECT_TRUE(ahead.MayJoin(3));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // time for helpers that would not wait
        EXPECT_EQ(ahead.Take(0).hashed->sums->md5, ComputeChecksums(before).md5);
        const TTakenJob taken = ahead.Take(1);
        EXPECT_EQ(taken.look.kind, TLookKind::Stream);
        EXPECT_FALSE(taken.hashed) << "a stream is the caller's";
        // What the stream's writer does before the stream ends.
        folder.Write("later", "new");
        folder.Write("before", "changed");
        const TTakenJob appeared = ahead.Take(2);
        ASSERT_TRUE(appeared.hashed && appeared.hashed->sums) << helpers;
        EXPECT_EQ(appeared.hashed->sums->md5, ComputeChecksums(later).md5);
        const TTakenJob changed = ahead.Take(3);
        ASSERT_TRUE(changed.hashed && changed.hashed->sums) << helpers;
        EXPECT_EQ(changed.hashed->sums->md5, ComputeChecksums(before).md5);
    }
}
#endif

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
