// The hash component framework: identity answered by the object's class, feeding from
// streams and strings, ownership, and a component that wipes itself when destroyed started.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "digest/DigestText.h"
#include "digest/HashComponent.h"
#include "digest/Sha256Component.h"

namespace tessmoor {
namespace {

// The reference value for the tests below: the whole message in a single feed, with neither
// streams nor FeedString involved.
std::string Sha256Text(const std::string& message) {
    TSha256Component component;
    component.Start();
    component.Feed(message.data(), static_cast<std::uint32_t>(message.size()));
    TDigest32 digest;
    component.Finish(digest.data());
    return DigestTextSHA256(digest);
}

// Ends a run that the test itself started and fed. Finishing clears the component, so it can be
// called only once for each start.
std::string FinishText(TSha256Component& component) {
    TDigest32 digest;
    component.Finish(digest.data());
    return DigestTextSHA256(digest);
}

struct TIdentityCase {
    const char* name;
    std::int32_t id;
    std::string algorithm;
    std::int32_t hashSize;
    bool selfCheck;
};

// The component is taken by its base type, so the right answers can come only from the object's
// actual class. The values written first differ from every expected one, so a setter that stored
// its argument would be noticed.
void ExpectIdentity(THashComponent& component, const TIdentityCase& expected) {
    component.SetId(1);
    component.SetAlgorithm("MD5");
    component.SetHashSize(128);
    EXPECT_EQ(component.Id(), expected.id) << expected.name;
    EXPECT_EQ(component.Algorithm(), expected.algorithm) << expected.name;
    EXPECT_EQ(component.HashSize(), expected.hashSize) << expected.name;
    EXPECT_EQ(component.HashClass().ClassSelfCheck(), expected.selfCheck) << expected.name;
}

TEST(HashComponent, PropertiesGiveTheActualClassAndDiscardWrites) {
    THashComponent base;
    ExpectIdentity(base, {"base", -1, "", -1, false});
    TSha256Component sha256;
    ExpectIdentity(sha256, {"SHA-256", 28, "SHA256", 256, true});

    // These calls need no object: the class itself gives the same answers as its instances do
    // above.
    EXPECT_TRUE(TSha256Component::ClassSelfCheck());
    EXPECT_FALSE(THashComponent::ClassSelfCheck());
    EXPECT_EQ(TSha256Component::ClassId(), 28);
}

TEST(HashComponent, BaseOperationsDoNothingAndRaiseNothing) {
    THashComponent base;
    std::uint8_t digest[4] = {1, 2, 3, 4};
    EXPECT_NO_THROW(base.Feed(digest, 4));
    EXPECT_NO_THROW(base.Start());
    EXPECT_NO_THROW(base.Finish(digest));
    EXPECT_NO_THROW(base.Wipe());
    // The buffer was passed to Finish, so an unchanged last byte shows that the base class wrote
    // no digest over it.
    EXPECT_EQ(digest[3], 4);
    EXPECT_FALSE(base.Started());
}

// Hands out bytes of a message, noting the size of every read asked for.
class TRecordingStream : public TStream {
public:
    explicit TRecordingStream(std::string content) : content_(std::move(content)) {}
    std::size_t Read(void* buffer, std::size_t size) override {
        asked.push_back(size);
        // At the end of the content this becomes 0, so a caller that asks for more gets an empty
        // read and no error.
        const std::size_t count = std::min(size, content_.size() - position_);
        std::memcpy(buffer, content_.data() + position_, count);
        position_ += count;
        return count;
    }
    std::vector<std::size_t> asked;

private:
    std::string content_;
    std::size_t position_ = 0;
};

TEST(HashComponent, FeedStreamReadsInChunksOf8192) {
    const struct {
        std::size_t size;
        // A size of 16384 takes exactly two reads, with no empty one after them, and a size of 0
        // takes none.
        std::vector<std::size_t> reads;
    } cases[] = {{0, {}}, {100, {100}}, {8192, {8192}}, {8193, {8192, 1}}, {16384, {8192, 8192}}};
    // Longer than every case, so reading has to stop because of the size asked for and not because
    // the stream ran out.
    const std::string content(20000, 'x');
    for (const auto& test : cases) {
        TSha256Component component;
        component.Start();
        TRecordingStream stream(content);
        component.FeedStream(stream, test.size);
        EXPECT_EQ(stream.asked, test.reads) << test.size;
        EXPECT_EQ(FinishText(component), Sha256Text(content.substr(0, test.size))) << test.size;
    }
}

TEST(HashComponent, FeedStreamHashesWhatAShortStreamDelivers) {
    TSha256Component component;
    component.Start();
    TRecordingStream stream("only this");
    EXPECT_NO_THROW(component.FeedStream(stream, 10000));
    // The reads are planned from the size and not from what arrives: the first returns 9 bytes,
    // and the second, for 1808, is still made and returns none.
    EXPECT_EQ(stream.asked, (std::vector<std::size_t>{8192, 10000 - 8192})) << "every planned read is made";
    EXPECT_EQ(FinishText(component), Sha256Text("only this"));
}

// Counts what Feed is given, without hashing.
class TCountingComponent : public THashComponent {
public:
    void Feed(const void*, std::uint32_t size) override {
        ++calls;
        bytes += size;
    }
    int calls = 0;
    std::uint64_t bytes = 0;
};

class TEndlessStream : public TStream {
public:
    // Claims a full read without writing to the buffer, which keeps gigabytes cheap. It suits only
    // a component that ignores the bytes, as the counting one does.
    std::size_t Read(void*, std::size_t size) override { return size; }
};

TEST(HashComponent, FeedStreamFeedsSizesOf4GiBAndMore) {
    TCountingComponent component;
    TEndlessStream stream;
    // Cut to 32 bits this size would be 1, so a narrower counter anywhere in the loop would feed a
    // single byte and stop.
    const std::uint64_t size = (std::uint64_t{1} << 32) + 1;
    component.FeedStream(stream, size);
    EXPECT_EQ(component.bytes, size);
}

TEST(HashComponent, FeedStringFeedsItsBytesInOneCall) {
    // The empty string also has to arrive as one call, of 0 bytes; that is how an engine gets the
    // chance to refuse it when not started.
    for (const std::string& text : {std::string(), std::string("abc"), std::string(100000, 'z')}) {
        TCountingComponent component;
        component.FeedString(text);
        EXPECT_EQ(component.calls, 1) << text.size();
        EXPECT_EQ(component.bytes, text.size());
    }
}

TEST(HashComponent, StreamAndStringNeedAStartedComponentOnlyWhenTheyFeed) {
    TSha256Component component;
    TRecordingStream stream("abc");
    // Nothing is read for a size of 0, so Feed is not called and its start check never runs.
    // FeedString calls Feed even for an empty string, which is why the last line here throws.
    EXPECT_NO_THROW(component.FeedStream(stream, 0));
    EXPECT_THROW(component.FeedStream(stream, 3), EHashError);
    EXPECT_THROW(component.FeedString(""), EHashError);
}

TEST(HashComponent, DestroyingAStartedComponentWipesIt) {
    // The object is built in storage that belongs to the test, so its bytes can still be examined
    // after the destructor has run. The alignment is required for constructing it there.
    alignas(TSha256Component) unsigned char storage[sizeof(TSha256Component)];
    auto* component = new (storage) TSha256Component;
    component->Start();
    // Six bytes do not fill a block, so they wait as plain text in the component's buffer until
    // the destructor runs.
    component->FeedString("secret");
    // Placement new has no matching delete: the destructor is called directly, and the storage
    // goes with the test's stack frame.
    component->~TSha256Component();

    const auto contains = [&](const void* bytes, std::size_t size) {
        const auto* needle = static_cast<const unsigned char*>(bytes);
        return std::search(storage, storage + sizeof storage, needle, needle + size) != storage + sizeof storage;
    };
    EXPECT_FALSE(contains("secret", 6)) << "the waiting message bytes";
    // No block was compressed, so the hash words still have their starting values and the first of
    // them is this one. It is searched for in the machine's own byte order, as the component would
    // store it.
    const std::uint32_t firstWord = 0x6a09e667u;
    EXPECT_FALSE(contains(&firstWord, sizeof firstWord)) << "the hash words";
}

// Notes its own destruction.
class TNotingComponent : public TComponent {
public:
    // The counter is held by reference and has to outlive the component, so the test declares it
    // outside the owner's scope.
    TNotingComponent(TComponent* owner, int& destroyed) : TComponent(owner), destroyed_(destroyed) {}
    ~TNotingComponent() override { ++destroyed_; }

private:
    int& destroyed_;
};

TEST(Component, AnOwnerDestroysWhatItStillOwns) {
    int destroyed = 0;
    {
        TComponent owner;
        // There is no delete for this one, because the owner takes it over through the constructor
        // and destroys it at the end of the scope.
        new TNotingComponent(&owner, destroyed);
        auto* leavesEarly = new TNotingComponent(&owner, destroyed);
        new TSha256Component(&owner);
        EXPECT_EQ(leavesEarly->Owner(), &owner);
        // A component deleted early has to leave its owner's list, or the owner would destroy it a
        // second time at the end of the scope.
        delete leavesEarly;
        EXPECT_EQ(destroyed, 1);
    }
    // One was deleted by hand and one by the owner. The SHA-256 component was owned too, but does
    // not count itself.
    EXPECT_EQ(destroyed, 2);
}

}  // namespace
}  // namespace tessmoor
