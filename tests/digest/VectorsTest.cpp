// The published test vectors of each standard, through every engine and kernel.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Engines.h"
#include "digest/DigestText.h"
#include "digest/MD.h"
#include "digest/SHA1.h"

namespace tessmoor::test {
namespace {

struct TVector {
    // Len counts bits, not bytes: ReadVectors divides it by 8, so Len = 24 stands for a 3-byte
    // message.
    std::size_t bits;
    TBytes message;
    std::string digest;
};

// The "Len = / Msg = / MD =" form of the NIST response files; the RFC 1321 suite is written
// the same way. An empty message is written as "Msg = 00" with a length of 0.
std::vector<TVector> ReadVectors(const std::string& fileName) {
    std::ifstream file(std::string(TESSMOOR_TEST_DATA) + "/" + fileName);
    if (!file) throw std::runtime_error("missing test data " + fileName);
    std::vector<TVector> vectors;
    // The record under construction lives across lines: Len starts it afresh, Msg fills it and MD
    // completes it.
    TVector vector{};
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream fields(line);
        std::string key, equals, value;
        // Blank lines and remarks fail this test. A header such as "[L = 20]" passes it with the
        // key "[L", which none of the branches below takes.
        if (!(fields >> key >> equals >> value) || equals != "=") continue;
        if (key == "Len") {
            vector = {std::stoul(value), {}, {}};
        } else if (key == "Msg") {
            vector.message = FromHex(value);
            // Len has to come before Msg, since the length is applied here. With Len = 0 the
            // placeholder byte 00 is cut away and the message is empty.
            vector.message.resize(vector.bits / 8);
        } else if (key == "MD") {
            vector.digest = value;
            vectors.push_back(vector);
        }
    }
    return vectors;
}

struct TVectorCase {
    TEngine engine;
    const char* fileName;
};

// An engine gets one case per file, so the short and the long messages of a SHA algorithm pass,
// fail or skip separately.
std::vector<TVectorCase> EveryVectorCase() {
    std::vector<TVectorCase> cases;
    for (const TEngine& engine : EveryEngine()) {
        switch (engine.algorithm) {
        case TAlgorithm::MD5: cases.push_back({engine, "rfc-1321.txt"}); break;
        case TAlgorithm::SHA1:
            cases.push_back({engine, "SHA1ShortMsg.rsp"});
            cases.push_back({engine, "SHA1LongMsg.rsp"});
            break;
        case TAlgorithm::SHA256:
            cases.push_back({engine, "SHA256ShortMsg.rsp"});
            cases.push_back({engine, "SHA256LongMsg.rsp"});
            break;
        }
    }
    return cases;
}

class PublishedVectors : public ::testing::TestWithParam<TVectorCase> {};

TEST_P(PublishedVectors, GiveThePublishedDigests) {
    const TEngine& engine = GetParam().engine;
    if (engine.Kernel() == nullptr) GTEST_SKIP() << "this processor lacks the backend";
    const std::vector<TVector> vectors = ReadVectors(GetParam().fileName);
    // Without a lower bound, a file that parses to nothing would let the loop below pass
    // unnoticed. Seven is the size of the RFC 1321 suite, the smallest set read here.
    ASSERT_GE(vectors.size(), 7u);
    for (const TVector& vector : vectors)
        EXPECT_EQ(Hex(DigestInOneCall(engine, vector.message)), vector.digest) << "Len = " << vector.bits;
}

INSTANTIATE_TEST_SUITE_P(EveryEngine, PublishedVectors, ::testing::ValuesIn(EveryVectorCase()),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the extension goes and hyphens are replaced:
                             // "rfc-1321.txt" becomes "rfc_1321".
                             std::string file = info.param.fileName;
                             file = file.substr(0, file.find('.'));
                             for (char& c : file)
                                 if (c == '-') c = '_';
                             return info.param.engine.Name() + "_" + file;
                         });

TEST(DigestText, WritesTwoLowercaseDigitsPerByteHighNibbleFirst) {
    EXPECT_EQ(DigestTextMD5(TDigest16{}), std::string(32, '0'));
    EXPECT_EQ(DigestTextSHA1(TDigest20{}), std::string(40, '0'));
    EXPECT_EQ(DigestTextSHA256(TDigest32{}), std::string(64, '0'));

    // Ten bytes are given and the other six are zero, hence the twelve zeros at the end of the
    // text. The byte 0x0f shows that a leading zero digit is kept.
    TDigest16 digest{0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef, 0xf0, 0x0f};
    EXPECT_EQ(DigestTextMD5(digest), "0123456789abcdeff00f000000000000");
}

}  // namespace
}  // namespace tessmoor::test
