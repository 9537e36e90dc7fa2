// The three digest engines behind one small interface, each with every kernel it can run, so
// that one test body covers them all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "digest/kernels/Dispatch.h"

namespace tessmoor::test {

using TBytes = std::vector<std::uint8_t>;

// The three kernel types differ only in the size of the array they take.
using TKernel = void (*)(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count);

enum class TAlgorithm { MD5, SHA1, SHA256 };

// One engine with one of its kernels.
struct TEngine {
    TAlgorithm algorithm;
    TBackend backend;

    std::string Name() const;
    // nullptr when this processor lacks the backend.
    TKernel Kernel() const;
};

// MD5 with its portable kernel, SHA-1 and SHA-256 with each backend.
std::vector<TEngine> EveryEngine();

// One digest through an engine's own interface, and what its state says between calls.
class THashRun {
public:
    virtual ~THashRun() = default;
    virtual void Start() = 0;
    virtual void Feed(const void* bytes, std::uint32_t count) = 0;
    virtual TBytes Finish() = 0;

    // The bytes fed since the start as the state counts them, and those of them that wait
    // for a full block.
    virtual std::uint64_t CountedBytes() const = 0;
    virtual std::uint32_t BufferedCount() const = 0;
    // The block buffer holds nothing past the waiting bytes.
    virtual bool BufferIsZeroPastBufferedCount() const = 0;
    virtual bool StateIsZero() const = 0;
};

// Not started yet.
std::unique_ptr<THashRun> MakeRun(TAlgorithm algorithm, TKernel kernel);

TBytes DigestInOneCall(const TEngine& engine, const TBytes& message);
// Feeds the pieces in turn, again from the first, until the message is used up; no pieces
// means one call.
TBytes DigestInPieces(const TEngine& engine, const TBytes& message, const std::vector<std::size_t>& pieces);

std::string Hex(const TBytes& bytes);
TBytes FromHex(const std::string& hex);
TBytes Text(const std::string& text);

}  // namespace tessmoor::test
