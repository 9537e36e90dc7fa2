/*
 * Adapts the MD5 and SHA-1 state functions and the SHA-256 component to one run interface, so that
 * a test can drive them alike and look into their state. An engine's Kernel() picks the block
 * routine, MakeRun wraps it in the matching adapter, and the caller then starts, feeds and
 * finishes that run. The digest helpers go through the same path, with the message cut as asked.
 * Each run owns its state, and its kernel is passed in, which lets a test substitute one that
 * records its calls.
 */
#include "Engines.h"

#include <algorithm>
#include <span>
#include <stdexcept>

#include "digest/DigestText.h"
#include "digest/MD.h"
#include "digest/SHA1.h"
#include "digest/Sha256Component.h"

namespace tessmoor::test {

namespace {

// Compares the raw bytes of the object, padding included. The callers therefore pass single arrays
// and compare the other members by value, rather than passing a whole state whose padding could
// hold anything.
template <class T>
bool AllZero(const T& object) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&object);
    return std::all_of(bytes, bytes + sizeof object, [](std::uint8_t byte) { return byte == 0; });
}

// The index may equal the buffer's size, which leaves an empty range and gives true, but must not
// exceed it.
bool ZeroFrom(std::span<const std::uint8_t> buffer, std::size_t index) {
    return std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(index), buffer.end(),
                       [](std::uint8_t byte) { return byte == 0; });
}

class TMD5Run : public THashRun {
public:
    explicit TMD5Run(TKernel kernel) : kernel_(kernel) {}
    // The kernel is handed over at every start because a finished state no longer holds its block
    // routine, as StateIsZero checks.
    void Start() override { MDHashStart(state_, TMDVariant::MD5, kernel_); }
    void Feed(const void* bytes, std::uint32_t count) override { MDHashFeed(state_, bytes, count); }
    TBytes Finish() override {
        const TDigest16 digest = MDHashFinish(state_);
        return {digest.begin(), digest.end()};
    }
    // The state's length covers only compressed blocks, so the waiting bytes are added: after 100
    // bytes it is 64 + 36.
    std::uint64_t CountedBytes() const override { return state_.length + state_.bufferedCount; }
    std::uint32_t BufferedCount() const override { return static_cast<std::uint32_t>(state_.bufferedCount); }
    bool BufferIsZeroPastBufferedCount() const override { return ZeroFrom(state_.blockBuffer, state_.bufferedCount); }
    bool StateIsZero() const override {
        // TMDVariant{} is the enumerator with value zero, which is what a cleared variant compares
        // equal to.
        return state_.variant == TMDVariant{} && state_.blockRoutine == nullptr && state_.blockSize == 0 &&
               AllZero(state_.chainingWords) && state_.bufferedCount == 0 && AllZero(state_.blockBuffer) &&
               state_.length == 0;
    }

private:
    TKernel kernel_;
    TMDHashState state_;
};

class TSHA1Run : public THashRun {
public:
    explicit TSHA1Run(TKernel kernel) : kernel_(kernel) {}
    void Start() override { SHA1HashStart(state_, kernel_); }
    void Feed(const void* bytes, std::uint32_t count) override { SHA1HashFeed(state_, bytes, count); }
    TBytes Finish() override {
        const TDigest20 digest = SHA1HashFinish(state_);
        return {digest.begin(), digest.end()};
    }
    std::uint64_t CountedBytes() const override { return state_.length + state_.bufferedCount; }
    std::uint32_t BufferedCount() const override { return state_.bufferedCount; }
    bool BufferIsZeroPastBufferedCount() const override { return ZeroFrom(state_.blockBuffer, state_.bufferedCount); }
    bool StateIsZero() const override {
        return AllZero(state_.chainingWords) && AllZero(state_.blockBuffer) && state_.bufferedCount == 0 &&
               state_.length == 0 && state_.blockRoutine == nullptr;
    }

private:
    TKernel kernel_;
    TSHA1HashState state_;
};

// Unlike the other two runs, this one drives the component class and reads its state through
// accessors, so the component's own start check is tested too.
class TSHA256Run : public THashRun {
public:
    // The component is a member of this run, so it gets no owner; an owner would try to delete it
    // as well.
    explicit TSHA256Run(TKernel kernel) : component_(nullptr, kernel) {}
    void Start() override { component_.Start(); }
    void Feed(const void* bytes, std::uint32_t count) override { component_.Feed(bytes, count); }
    TBytes Finish() override {
        TDigest32 digest;
        component_.Finish(digest.data());
        return {digest.begin(), digest.end()};
    }
    std::uint64_t CountedBytes() const override {
        // The component counts bits, in two 32-bit halves, and includes the waiting bytes, so
        // nothing is added here. For 2^29 + 1000 bytes the halves are 1 and 8000, and (2^32 +
        // 8000) / 8 gives the byte count back.
        return ((std::uint64_t{component_.LengthBitsHigh()} << 32) | component_.LengthBitsLow()) / 8;
    }
    std::uint32_t BufferedCount() const override { return component_.BufferedCount(); }
    bool BufferIsZeroPastBufferedCount() const override {
        return ZeroFrom(component_.BlockBuffer(), component_.BufferedCount());
    }
    bool StateIsZero() const override {
        return !component_.Started() && component_.LengthBitsHigh() == 0 && component_.LengthBitsLow() == 0 &&
               component_.BufferedCount() == 0 && AllZero(component_.ChainingWords()) &&
               AllZero(component_.BlockBuffer());
    }

private:
    TSha256Component component_;
};

}  // namespace

std::string TEngine::Name() const {
    // Indexed by the enumerator's value, so the order must follow TAlgorithm. The result becomes
    // part of a test name, which may hold only letters, digits and underscores.
    const char* names[] = {"MD5", "SHA1", "SHA256"};
    return std::string(names[static_cast<int>(algorithm)]) +
           (backend == TBackend::Portable ? "_Portable" : backend == TBackend::Avx2 ? "_Avx2" : "_ShaExtensions");
}

TKernel TEngine::Kernel() const {
    switch (algorithm) {
    // MD5 has a portable kernel only; any other backend counts as one this processor lacks.
    case TAlgorithm::MD5: return backend == TBackend::Portable ? Md5BlocksPortable : nullptr;
    case TAlgorithm::SHA1: return Sha1Blocks(backend);
    case TAlgorithm::SHA256: return Sha256Blocks(backend);
    }
    return nullptr;
}

// Lists every pairing whatever the processor supports, so that a missing backend shows up as a
// skipped test instead of vanishing from the results.
std::vector<TEngine> EveryEngine() {
    return {{TAlgorithm::MD5, TBackend::Portable},
            {TAlgorithm::SHA1, TBackend::Portable},
            {TAlgorithm::SHA1, TBackend::Avx2},
            {TAlgorithm::SHA1, TBackend::ShaExtensions},
            {TAlgorithm::SHA256, TBackend::Portable},
            {TAlgorithm::SHA256, TBackend::Avx2},
            {TAlgorithm::SHA256, TBackend::ShaExtensions}};
}

std::unique_ptr<THashRun> MakeRun(TAlgorithm algorithm, TKernel kernel) {
    switch (algorithm) {
    case TAlgorithm::MD5: return std::make_unique<TMD5Run>(kernel);
    case TAlgorithm::SHA1: return std::make_unique<TSHA1Run>(kernel);
    case TAlgorithm::SHA256: return std::make_unique<TSHA256Run>(kernel);
    }
    return nullptr;
}

TBytes DigestInOneCall(const TEngine& engine, const TBytes& message) {
    return DigestInPieces(engine, message, {});
}

TBytes DigestInPieces(const TEngine& engine, const TBytes& message, const std::vector<std::size_t>& pieces) {
    const auto run = MakeRun(engine.algorithm, engine.Kernel());
    run->Start();
    std::size_t done = 0;
    // The test for piece 0 forces one pass even for an empty message, which then gets a single
    // feed of 0 bytes. A non-empty message needs at least one piece above zero, or the loop would
    // not advance.
    for (std::size_t piece = 0; done < message.size() || piece == 0; ++piece) {
        const std::size_t left = message.size() - done;
        // The list is used in a circle and the last piece is cut to what is left: 200 bytes in
        // pieces of 63 are fed as 63, 63, 63 and 11.
        const std::size_t size = pieces.empty() ? left : std::min(pieces[piece % pieces.size()], left);
        run->Feed(message.data() + done, static_cast<std::uint32_t>(size));
        done += size;
    }
    return run->Finish();
}

std::string Hex(const TBytes& bytes) { return DigestText(bytes); }

TBytes FromHex(const std::string& hex) {
    if (hex.size() % 2 != 0) throw std::invalid_argument("odd number of hexadecimal digits");
    // Two digits make one byte, the high half first, so "0a10" gives the bytes 10 and 16.
    TBytes bytes(hex.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
    return bytes;
}

TBytes Text(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace tessmoor::test
