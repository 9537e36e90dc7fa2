// Every block kernel against the published vectors, and every accelerated kernel against the
// portable one on random input. The tests pad the messages themselves, so each kernel is
// checked on its own, without the engines around it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "digest/kernels/Dispatch.h"

namespace tessmoor {
namespace {

using TAnyBlocks = void (*)(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count);

// Selects everything that differs between the algorithms here: the kernel, the starting state, the
// byte order and the source of the vectors.
enum class TAlgorithm { MD5, SHA1, SHA256 };

struct TKernelCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    TAlgorithm algorithm;
    TBackend backend;
};

// MD5 has a single row because Kernel gives null for it with any other backend, and such a row
// would only ever be skipped.
const TKernelCase kKernels[] = {
    {"MD5_Portable", TAlgorithm::MD5, TBackend::Portable},
    {"SHA1_Portable", TAlgorithm::SHA1, TBackend::Portable},
    {"SHA1_Avx2", TAlgorithm::SHA1, TBackend::Avx2},
    {"SHA1_ShaExtensions", TAlgorithm::SHA1, TBackend::ShaExtensions},
    {"SHA256_Portable", TAlgorithm::SHA256, TBackend::Portable},
    {"SHA256_Avx2", TAlgorithm::SHA256, TBackend::Avx2},
    {"SHA256_ShaExtensions", TAlgorithm::SHA256, TBackend::ShaExtensions},
};

// A null result means that there is no such kernel to run, and SetUp turns it into a skip.
TAnyBlocks Kernel(TAlgorithm algorithm, TBackend backend) {
    switch (algorithm) {
    case TAlgorithm::MD5:
        return backend == TBackend::Portable ? Md5Blocks() : nullptr;
    case TAlgorithm::SHA1:
        return Sha1Blocks(backend);
    case TAlgorithm::SHA256:
        return Sha256Blocks(backend);
    }
    return nullptr;
}

// The number of words also sets the length of the digest text: 4, 5 or 8 words give 32, 40 or 64
// digits. The random-block test uses only this size, not the values.
std::vector<std::uint32_t> InitialState(TAlgorithm algorithm) {
    switch (algorithm) {
    case TAlgorithm::MD5:
        return {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    case TAlgorithm::SHA1:
        return {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};
    case TAlgorithm::SHA256:
        return {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    }
    return {};
}

// The whole digest through one kernel call over all blocks, the padding included.
std::string Digest(TAlgorithm algorithm, TAnyBlocks kernel, const std::vector<std::uint8_t>& message) {
    // MD5 stores its length field and its digest words with the low byte first, the SHA algorithms
    // with the high byte first.
    const bool bigEndian = algorithm != TAlgorithm::MD5;
    std::vector<std::uint8_t> padded = message;
    // The byte 0x80 and the zeros leave exactly 8 bytes of the last block for the length. A 3-byte
    // message becomes 4 bytes, then 56, then 64: one block. A 56-byte message already has 57 bytes
    // after the 0x80, so it is filled up to 120 and takes two blocks.
    padded.push_back(0x80);
    while (padded.size() % 64 != 56) padded.push_back(0);
    const std::uint64_t bits = std::uint64_t{message.size()} * 8;
    // For a 3-byte message the length is 24 bits: the byte 0x18 comes last in big-endian order and
    // first in little-endian order, with seven zero bytes beside it.
    for (int i = 0; i < 8; ++i) padded.push_back(static_cast<std::uint8_t>(bits >> (bigEndian ? 56 - 8 * i : 8 * i)));

    std::vector<std::uint32_t> state = InitialState(algorithm);
    // The kernel updates the state in place, and what it leaves there is the digest. The padded
    // size is a multiple of 64 by now, so the division loses nothing.
    kernel(state.data(), padded.data(), padded.size() / 64);

    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint32_t word : state) {
        for (int i = 0; i < 4; ++i) {
            // The word 0x67452301 is written as "67452301" in big-endian order and as "01234567"
            // in little-endian order.
            const auto byte = static_cast<std::uint8_t>(word >> (bigEndian ? 24 - 8 * i : 8 * i));
            text += kDigits[byte >> 4];
            text += kDigits[byte & 15];
        }
    }
    return text;
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Takes two digits at a time and ignores an odd one at the end. std::stoi throws if a pair does
// not start with a hex digit.
std::vector<std::uint8_t> FromHex(const std::string& hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

struct TVector {
    std::vector<std::uint8_t> message;
    std::string digest;
};

// The "Len = / Msg = / MD =" records of a NIST response file; Len 0 carries a placeholder byte.
std::vector<TVector> ReadResponseFile(const std::string& name) {
    std::ifstream file(std::string(TESSMOOR_TEST_DATA) + "/" + name);
    // An ASSERT would not compile in a function that returns a value. After this failure the loop
    // reads no lines and the result is empty.
    EXPECT_TRUE(file) << "missing test data " << name;
    std::vector<TVector> vectors;
    std::size_t lengthBits = 0;
    std::vector<std::uint8_t> message;
    for (std::string line; std::getline(file, line);) {
        // A CR left from a CR LF ending would stay in the digest text taken by substr and make
        // every comparison with it fail.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // rfind with position 0 can match only at the start of the line, so this is a prefix test.
        if (line.rfind("Len = ", 0) == 0) lengthBits = std::stoul(line.substr(6));
        if (line.rfind("Msg = ", 0) == 0) message = FromHex(line.substr(6));
        if (line.rfind("MD = ", 0) == 0) {
            // The cut waits for the MD line, when both the length and the message are known. For
            // Len = 0 it removes the placeholder byte.
            message.resize(lengthBits / 8);
            vectors.push_back({message, line.substr(5)});
        }
    }
    return vectors;
}

std::vector<TVector> StandardVectors(TAlgorithm algorithm) {
    switch (algorithm) {
    case TAlgorithm::MD5:
        // The test suite of RFC 1321, appendix A.5.
        return {
            {Bytes(""), "d41d8cd98f00b204e9800998ecf8427e"},
            {Bytes("a"), "0cc175b9c0f1b6a831c399e269772661"},
            {Bytes("abc"), "900150983cd24fb0d6963f7d28e17f72"},
            {Bytes("message digest"), "f96b697d7cb7938d525a2f31aaf161d0"},
            {Bytes("abcdefghijklmnopqrstuvwxyz"), "c3fcd3d76192e4007dfb496cca67e13b"},
            {Bytes("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
             "d174ab98d277d9f5a5611c2c9f419d9f"},
            {Bytes("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
             "57edf4a22be3c955ac49da2e2107b67a"},
        };
    case TAlgorithm::SHA1: {
        std::vector<TVector> vectors = ReadResponseFile("SHA1ShortMsg.rsp");
        const std::vector<TVector> longs = ReadResponseFile("SHA1LongMsg.rsp");
        vectors.insert(vectors.end(), longs.begin(), longs.end());
        return vectors;
    }
    case TAlgorithm::SHA256: {
        std::vector<TVector> vectors = ReadResponseFile("SHA256ShortMsg.rsp");
        const std::vector<TVector> longs = ReadResponseFile("SHA256LongMsg.rsp");
        vectors.insert(vectors.end(), longs.begin(), longs.end());
        return vectors;
    }
    }
    return {};
}

class EveryKernel : public ::testing::TestWithParam<TKernelCase> {
protected:
    // A skip in SetUp also keeps the test body from running, so the tests can call kernel_ without
    // checking it for null.
    void SetUp() override {
        kernel_ = Kernel(GetParam().algorithm, GetParam().backend);
        if (kernel_ == nullptr) GTEST_SKIP() << "this processor lacks the backend";
    }
    TAnyBlocks kernel_ = nullptr;
};

TEST_P(EveryKernel, GivesTheStandardDigests) {
    const std::vector<TVector> vectors = StandardVectors(GetParam().algorithm);
    // With no vectors the loop would compare nothing and the test would pass.
    ASSERT_FALSE(vectors.empty());
    for (const TVector& vector : vectors)
        EXPECT_EQ(Digest(GetParam().algorithm, kernel_, vector.message), vector.digest)
            << vector.message.size() << "-byte message";
}

// Many blocks in one call, from any chaining state and any address, as the engines call them.
TEST_P(EveryKernel, EqualsThePortableKernelOnRandomBlocks) {
    const TAnyBlocks portable = Kernel(GetParam().algorithm, TBackend::Portable);
    // The fixed seed gives the same bytes and states on each run, so a failure can be repeated.
    std::mt19937 generator(42);
    // A count of 0 must leave the state as it was. The odd counts matter to a kernel that takes
    // blocks in groups, as they leave a remainder.
    for (const std::size_t count : {0, 1, 2, 3, 16, 257}) {
        for (const std::size_t misalignment : {0, 1, 7}) {
            // The buffer ends exactly with the last block: 3 blocks at offset 1 take 193 bytes. A
            // memory checker can then notice a kernel that reads past its input.
            std::vector<std::uint8_t> buffer(misalignment + 64 * count);
            for (auto& byte : buffer) byte = static_cast<std::uint8_t>(generator());
            std::vector<std::uint32_t> expected(InitialState(GetParam().algorithm).size());
            for (auto& word : expected) word = generator();
            // Both kernels work in place, so each needs its own copy of the same starting state.
            std::vector<std::uint32_t> actual = expected;

            portable(expected.data(), buffer.data() + misalignment, count);
            kernel_(actual.data(), buffer.data() + misalignment, count);
            EXPECT_EQ(actual, expected) << count << " blocks at offset " << misalignment;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, EveryKernel, ::testing::ValuesIn(kKernels),
                         [](const ::testing::TestParamInfo<TKernelCase>& info) { return info.param.name; });

TEST(Dispatch, ChoosesTheFastestBackendTheProcessorHas) {
    // A backend counts as present if it has a SHA-256 kernel. The checks below demand the same
    // answer for SHA-1, so that one backend can serve both algorithms.
    const bool shaExtensions = Sha256Blocks(TBackend::ShaExtensions) != nullptr;
    const bool avx2 = Sha256Blocks(TBackend::Avx2) != nullptr;
    EXPECT_EQ(Sha1Blocks(TBackend::ShaExtensions) != nullptr, shaExtensions);
    EXPECT_EQ(Sha1Blocks(TBackend::Avx2) != nullptr, avx2);
    EXPECT_EQ(ShaBackend(), shaExtensions ? TBackend::ShaExtensions : avx2 ? TBackend::Avx2 : TBackend::Portable);
    // The calls without an argument must return the very kernels of the chosen backend, compared
    // here as function pointers.
    EXPECT_EQ(Sha1Blocks(), Sha1Blocks(ShaBackend()));
    EXPECT_EQ(Sha256Blocks(), Sha256Blocks(ShaBackend()));
}

}  // namespace
}  // namespace tessmoor
