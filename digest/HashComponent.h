// The base of the hash components: the life cycle of a digest (start, feed, finish or wipe),
// the identity of an algorithm answered by its class, a known-answer self-check, and feeding
// from a stream or a string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessmoor {

// A component that may be owned by another: an owner deletes what it still owns when it is
// destroyed, so an owned component must be created with new.
class TComponent {
public:
    explicit TComponent(TComponent* owner = nullptr);
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    virtual ~TComponent();

    TComponent* Owner() const noexcept { return owner_; }

    const std::string& Name() const noexcept { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::intptr_t Tag() const noexcept { return tag_; }
    void SetTag(std::intptr_t tag) noexcept { tag_ = tag; }

private:
    void Insert(TComponent* component);
    void Remove(TComponent* component) noexcept;

    TComponent* owner_;
    std::vector<TComponent*> components_;
    std::string name_;
    std::intptr_t tag_ = 0;
};

// Misuse of a hash component, such as feeding one that was not started.
class EHashError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A readable byte stream, read from its current position.
class TStream {
public:
    virtual ~TStream() = default;
    // Reads up to `size` bytes and returns how many; fewer only at the end of the data. A
    // stream that cannot tell a failed read from the end returns 0 for it.
    virtual std::size_t Read(void* buffer, std::size_t size) = 0;
};

// The class-level operations of one hash class, reached from any of its objects.
struct THashClass {
    std::int32_t (*ClassId)();
    std::string (*ClassAlgorithm)();
    std::int32_t (*ClassHashSize)();  // bits
    bool (*ClassSelfCheck)();
};

template <class THash>
inline constexpr THashClass kHashClassOf{&THash::ClassId, &THash::ClassAlgorithm,
                                         &THash::ClassHashSize, &THash::ClassSelfCheck};

// Every operation of the base does nothing and raises nothing. A concrete class hides the four
// class-level functions with its own answers and overrides HashClass() to return them.
class THashComponent : public TComponent {
public:
    using TComponent::TComponent;
    ~THashComponent() override;

    static std::int32_t ClassId() { return -1; }
    static std::string ClassAlgorithm() { return {}; }
    static std::int32_t ClassHashSize() { return -1; }
    static bool ClassSelfCheck() { return false; }
    // The class-level operations of the object's actual class.
    virtual const THashClass& HashClass() const { return kHashClassOf<THashComponent>; }

    // Begins a new digest, discarding whatever the object held.
    virtual void Start() {}
    // Writes HashSize / 8 bytes of digest to `digest` and wipes the object.
    virtual void Finish(void* /*digest*/) {}
    // Discards all state without a digest.
    virtual void Wipe() {}
    virtual void Feed(const void* /*buffer*/, std::uint32_t /*size*/) {}

    // Takes `size` bytes from the stream in reads of 8192 bytes and feeds what each read
    // delivers; bytes that the stream does not deliver are not part of the digest.
    void FeedStream(TStream& stream, std::uint64_t size);
    // Feeds the bytes of `text`, without a terminator; calls Feed even for an empty text.
    void FeedString(std::string_view text);

    bool Started() const noexcept { return started_; }

    // The identity of the object's class; writing one keeps the class's value.
    std::int32_t Id() const { return HashClass().ClassId(); }
    void SetId(std::int32_t /*discarded*/) noexcept {}
    std::string Algorithm() const { return HashClass().ClassAlgorithm(); }
    void SetAlgorithm(const std::string& /*discarded*/) noexcept {}
    std::int32_t HashSize() const { return HashClass().ClassHashSize(); }
    void SetHashSize(std::int32_t /*discarded*/) noexcept {}

protected:
    // A concrete class sets it in Start and clears it in Finish and Wipe. Because a base
    // destructor cannot reach the derived Wipe, each concrete destructor wipes a started object.
    bool started_ = false;
};

}  // namespace tessmoor
