// What every engine must do, whatever kernel it runs: the same digest however the message is
// cut, the padding at the block boundaries, lengths past 2^32 bits, whole blocks compressed
// from the caller's bytes, nothing left in the state after a finish, and no use before a start.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Engines.h"
#include "digest/HashComponent.h"
#include "digest/MD.h"
#include "digest/SHA1.h"

namespace tessmoor::test {
namespace {

// Runs each test body once per engine and kernel pairing. SetUp filters out pairings this
// processor cannot run, so the bodies use the kernel without a null check.
class EveryEngineTest : public ::testing::TestWithParam<TEngine> {
protected:
    // GoogleTest does not run the body of a test skipped in SetUp, so no test here ever starts a
    // run on a null kernel.
    void SetUp() override {
        if (GetParam().Kernel() == nullptr) GTEST_SKIP() << "this processor lacks the backend";
    }
    const TEngine& Engine() const { return GetParam(); }
    std::unique_ptr<THashRun> Run() const { return MakeRun(Engine().algorithm, Engine().Kernel()); }

    // Expected digests per algorithm, first MD5, then SHA-1, then SHA-256.
    const std::string& ByAlgorithm(const std::vector<std::string>& digests) const {
        // The enumerator value is the index, so a digest list must keep the order of TAlgorithm:
        // MD5 is 0, SHA1 is 1, SHA256 is 2. A list that is too short makes at() throw instead of
        // reading past the end.
        return digests.at(static_cast<std::size_t>(Engine().algorithm));
    }
};

// The size is also the seed, so equal sizes give equal bytes in every run and a failure can be
// repeated. Different sizes give unrelated bytes, not prefixes of one another.
TBytes RandomBytes(std::size_t size) {
    std::mt19937 generator(size);
    TBytes bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator());
    return bytes;
}

template <std::size_t kSize>
TBytes DigestBytes(const std::array<std::uint8_t, kSize>& digest) {
    return {digest.begin(), digest.end()};
}

struct TSplit {
    const char* name;
    std::vector<std::size_t> pieces;
};

// DigestInPieces repeats each list until the message is used up. With {63, 1, 64, 65}, the first
// piece stops one byte short of a block, the second completes it, the third is a whole block and
// the fourth leaves one byte waiting. That is 193 bytes a round, so the next round starts one byte
// into a block.
const TSplit kSplits[] = {
    {"bytes", {1}},         {"63", {63}},     {"64", {64}},      {"65", {65}},      {"8192", {8192}},
    {"around a block", {63, 1, 64, 65}},      {"odd sizes", {3, 127, 1000, 5}}, {"empty pieces", {0, 17, 0, 200}},
};

TEST_P(EveryEngineTest, PiecesGiveTheSameDigestAsOneCall) {
    const TBytes message = RandomBytes(20000);
    const TBytes expected = DigestInOneCall(Engine(), message);
    for (const TSplit& split : kSplits)
        EXPECT_EQ(DigestInPieces(Engine(), message, split.pieces), expected) << split.name;
}

TEST_P(EveryEngineTest, StateCountsEveryByteAndKeepsOnlyAPartialBlock) {
    const auto run = Run();
    run->Start();
    const TBytes message = RandomBytes(1000);
    std::uint64_t fed = 0;
    // The running totals are 0, 1, 63, 64, 128, 183, 192, 392, 456 and 519, which leave 0, 1, 63,
    // 0, 0, 55, 0, 8, 8 and 7 bytes waiting. A block is thus completed exactly, overshot, and
    // passed with several blocks in one feed. Each feed reads from the start of the message,
    // because only the counts matter here.
    for (std::size_t size : {0, 1, 62, 1, 64, 55, 9, 200, 64, 63}) {
        run->Feed(message.data(), static_cast<std::uint32_t>(size));
        fed += size;
        EXPECT_EQ(run->CountedBytes(), fed);
        EXPECT_EQ(run->BufferedCount(), fed % 64) << "a full block waits uncompressed";
        EXPECT_TRUE(run->BufferIsZeroPastBufferedCount()) << "after " << fed << " bytes";
    }
}

// The first n letters of the alphabet repeated; digests from coreutils' md5sum, sha1sum and sha256sum.
TEST_P(EveryEngineTest, MessagesAroundTheBlockBoundariesGiveTheStandardDigests) {
    // Padding adds one marker byte and an 8-byte length. 55 + 1 + 8 fills one block exactly, while
    // 56 bytes need a second one; 119 and 120 are the same two cases after a full block.
    const std::map<std::size_t, std::vector<std::string>> expected = {
        {0, {"d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
             "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"}},
        {55, {"0d7ae056b2f015cd7dc67494efd658f1", "a617d006d1ca12671785098a19a87fe58443bde9",
              "595615dbe4f0f407ae397d08b4c2cb870cb9b0e11937416f950c5160acf9c005"}},
        {56, {"31fcfb5165169eb55898e7e4cf34d19a", "4ad5bb7ae3c4024768d364b77c52128ea3cffebe",
              "784f623b787495078e93ff28a25b581df0584055a7e71d8cd90c454716b92f51"}},
        {63, {"1b30c0670c15e7da3c2ba7bce77ebe99", "fc8a5ab77259625085ead3ec96515b3b8d933fad",
              "5ca3e1ef5207490eac01a795e5cc94d59582a5118bf9534665c8668d87aa647c"}},
        {64, {"a2eaf6295c32adc403865fd96a2f182b", "93249d4c2f8903ebf41ac358473148ae6ddd7042",
              "2fcd5a0d60e4c941381fcc4e00a4bf8be422c3ddfafb93c809e8d1e2bfffae8e"}},
        {119, {"b05187e08da41fa3ef16bd56afaafd99", "edd0f1133d0e4ca5f3e98bb7e0295f31d20d2cdb",
               "faef67da856d6fd9c8d12f9ed0a4fefd3cf0ce085ab43e2907418d457e3c354b"}},
        {120, {"62af9b597a9f55e16ab2b897387fc052", "23a58eee587aa1f50d19a969ab36a3fe3e88c393",
               "c9512b08619c19fbb503c7da6b46ef20301e5f7a7a5f43989182398536f5c5c8"}},
    };
    std::string alphabet;
    // Five alphabets make 130 letters, enough for the longest case of 120; substr would silently
    // return less if the text were shorter.
    for (int i = 0; i < 5; ++i) alphabet += "abcdefghijklmnopqrstuvwxyz";
    for (const auto& [length, digests] : expected)
        EXPECT_EQ(Hex(DigestInOneCall(Engine(), Text(alphabet.substr(0, length)))), ByAlgorithm(digests))
            << length << " bytes";
}

// 2^29 bytes are 2^32 bits: the bit length no longer fits in 32 bits. The message is a 64 KiB
// pattern (byte j is j mod 251) fed 8192 times, then its first 1000 bytes; the digests are
// coreutils' of the same bytes written to a file.
TEST_P(EveryEngineTest, BitLengthCarriesPastTwoToThe32) {
    TBytes pattern(65536);
    for (std::size_t j = 0; j < pattern.size(); ++j) pattern[j] = static_cast<std::uint8_t>(j % 251);

    const auto run = Run();
    run->Start();
    // 8192 feeds of 65536 bytes make 2^29 bytes, where the low 32 bits of the bit length are back
    // at 0. The 1000 bytes after them add 8000 bits, so an engine that lost the carry would pad
    // with 8000 instead of 2^32 + 8000.
    for (int i = 0; i < 8192; ++i) run->Feed(pattern.data(), static_cast<std::uint32_t>(pattern.size()));
    run->Feed(pattern.data(), 1000);
    EXPECT_EQ(run->CountedBytes(), (std::uint64_t{1} << 29) + 1000);
    EXPECT_EQ(Hex(run->Finish()), ByAlgorithm({"53b48c33081b00f8c1b89e6c682792cf",
                                               "9bfd67196d6d60195f033fbb20d48bdeb69d33bf",
                                               "2a67083123f4af4d6b6d77bc7a538381ec5b9f772d1cd8ee13ff803dbe51cd57"}));
}

// A kernel that notes each call and hands it on to the engine's real kernel.
struct TKernelCall {
    const std::uint8_t* blocks;
    std::size_t count;
};
// A kernel is a plain function pointer and cannot carry data of its own, so the real kernel and
// the list of calls have to be globals.
TKernel gRealKernel = nullptr;
std::vector<TKernelCall> gKernelCalls;

// Only the address and count are noted, not the bytes. The tests may compare the pointers but
// should not read through them, since the memory may have changed or gone by then.
void RecordingKernel(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count) {
    gKernelCalls.push_back({blocks, count});
    gRealKernel(state, blocks, count);
}

class KernelCallsTest : public EveryEngineTest {
protected:
    void SetUp() override {
        // A skip in the base SetUp returns only from that function, so the lines below still run,
        // with a null real kernel. That does no harm because the body is not run.
        EveryEngineTest::SetUp();
        gRealKernel = Engine().Kernel();
        // The list outlives each test, so calls noted by the previous one have to be dropped.
        gKernelCalls.clear();
    }
    std::unique_ptr<THashRun> RecordedRun() const { return MakeRun(Engine().algorithm, RecordingKernel); }
};

TEST_P(KernelCallsTest, WholeBlocksGoToTheKernelInOneCallFromTheCallersBytes) {
    // The second feed first needs 61 bytes to complete the 3 waiting ones, then holds 640 bytes,
    // which are ten whole blocks, and leaves 5 waiting.
    const TBytes message = RandomBytes(3 + 61 + 640 + 5);
    const auto run = RecordedRun();
    run->Start();
    run->Feed(message.data(), 3);
    run->Feed(message.data() + 3, static_cast<std::uint32_t>(message.size() - 3));

    ASSERT_EQ(gKernelCalls.size(), 2u);
    EXPECT_EQ(gKernelCalls[0].count, 1u) << "the partial block, completed in the state";
    EXPECT_EQ(gKernelCalls[1].blocks, message.data() + 64) << "not copied";
    EXPECT_EQ(gKernelCalls[1].count, 10u);
    // Finish calls the recording kernel again, so it has to come after the checks on the number of
    // calls. The expected digest uses the real kernel directly and records nothing.
    EXPECT_EQ(run->Finish(), DigestInOneCall(Engine(), message));
}

TEST_P(KernelCallsTest, FinishCompressesTwoBlocksOnlyWhenTheLengthNoLongerFits) {
    const TBytes message = RandomBytes(63);
    for (std::uint32_t waiting = 0; waiting < 64; ++waiting) {
        const auto run = RecordedRun();
        run->Start();
        run->Feed(message.data(), waiting);
        // Fewer than 64 bytes were fed, so this drops the calls of the previous round's finish and
        // leaves only this finish to be counted.
        gKernelCalls.clear();
        run->Finish();
        std::size_t blocks = 0;
        // The counts are added up because two blocks may arrive as one call of two or as two calls
        // of one.
        for (const TKernelCall& call : gKernelCalls) blocks += call.count;
        EXPECT_EQ(blocks, waiting < 56 ? 1u : 2u) << waiting << " bytes waiting";
    }
}

TEST_P(EveryEngineTest, FinishLeavesTheStateAllZero) {
    // These sizes finish with nothing fed, with only waiting bytes, with an empty buffer after one
    // block, and with 36 bytes waiting after one block.
    for (std::uint32_t size : {0u, 3u, 64u, 100u}) {
        const auto run = Run();
        run->Start();
        run->Feed(RandomBytes(100).data(), size);
        run->Finish();
        EXPECT_TRUE(run->StateIsZero()) << size << " bytes";
    }
}

// An exception of another type is not caught here and fails the test through GoogleTest, so both
// the type and the exact message are checked.
void ExpectNotInitialized(const std::function<void()>& use, const char* what) {
    try {
        use();
        ADD_FAILURE() << what << " raised nothing";
    } catch (const EHashError& error) {
        EXPECT_STREQ(error.what(), "Hash not initialized") << what;
    }
}

TEST_P(EveryEngineTest, UseBeforeStartIsRefusedAndChangesNothing) {
    const auto run = Run();
    const std::uint8_t byte = 'a';
    ExpectNotInitialized([&] { run->Feed(&byte, 1); }, "a feed");
    // Even an empty feed must be refused, so the engine has to check for a start before it looks
    // at the size.
    ExpectNotInitialized([&] { run->Feed(&byte, 0); }, "a feed of 0 bytes");
    ExpectNotInitialized([&] { run->Finish(); }, "a finish");
    EXPECT_TRUE(run->StateIsZero());

    run->Start();
    run->Finish();
    ExpectNotInitialized([&] { run->Finish(); }, "a second finish");
    ExpectNotInitialized([&] { run->Feed(&byte, 1); }, "a feed after the finish");

    run->Start();
    run->Feed(&byte, 1);
    EXPECT_EQ(run->Finish(), DigestInOneCall(Engine(), {byte})) << "a new start works again";
}

TEST_P(EveryEngineTest, StartDiscardsWhatWasFedBefore) {
    const auto run = Run();
    run->Start();
    // 100 bytes leave one block compressed and 36 bytes waiting, so the second start has to reset
    // the hash words, the length and the buffer to give the digest of an empty message.
    run->Feed(RandomBytes(100).data(), 100);
    run->Start();
    EXPECT_EQ(run->Finish(), DigestInOneCall(Engine(), {}));
}

// The single-block routines of the MD5 and SHA-1 states count what they compress.
TEST(CompressBlock, CompressesOneBlockAndCountsIt) {
    const TBytes block = RandomBytes(64);

    TMDHashState md5;
    MDHashStart(md5, TMDVariant::MD5);
    MD5CompressBlock(md5, block.data());
    EXPECT_EQ(md5.length, 64u);
    // The finish pads with the length the block routine counted. Had it not added 64, the padding
    // would encode a length of 0 and the digest would differ from the engine's.
    EXPECT_EQ(Hex(DigestBytes(MDHashFinish(md5))), Hex(DigestInOneCall({TAlgorithm::MD5, TBackend::Portable}, block)));

    TSHA1HashState sha1;
    SHA1HashStart(sha1);
    SHA1CompressBlock(sha1, block.data());
    EXPECT_EQ(sha1.length, 64u);
    EXPECT_EQ(Hex(DigestBytes(SHA1HashFinish(sha1))),
              Hex(DigestInOneCall({TAlgorithm::SHA1, TBackend::Portable}, block)));
}

const auto kEngineName = [](const auto& info) { return info.param.Name(); };
INSTANTIATE_TEST_SUITE_P(EveryEngine, EveryEngineTest, ::testing::ValuesIn(EveryEngine()), kEngineName);
// Tests belong to the fixture they name, so the derived fixture needs its own instantiation and
// does not run the tests of EveryEngineTest again.
INSTANTIATE_TEST_SUITE_P(EveryEngine, KernelCallsTest, ::testing::ValuesIn(EveryEngine()), kEngineName);

}  // namespace
}  // namespace tessmoor::test
