#include "digest/HashComponent.h"

#include <algorithm>
#include <limits>

#include "digest/kernels/SecureZero.h"

namespace tessmoor {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_ != nullptr) owner_->Insert(this);
}

TComponent::~TComponent() {
    // Owned components go first, newest first, each told that it no longer has an owner so
    // that it does not try to leave this list while it is being emptied.
    while (!components_.empty()) {
        TComponent* component = components_.back();
        components_.pop_back();
        component->owner_ = nullptr;
        delete component;
    }
    if (owner_ != nullptr) owner_->Remove(this);
}

void TComponent::Insert(TComponent* component) { components_.push_back(component); }

void TComponent::Remove(TComponent* component) noexcept {
    const auto found = std::find(components_.begin(), components_.end(), component);
    if (found != components_.end()) components_.erase(found);
}

THashComponent::~THashComponent() {
    // Reaches only the base Wipe; concrete classes wipe in their own destructors.
    if (started_) Wipe();
}

void THashComponent::FeedStream(TStream& stream, std::uint64_t size) {
    constexpr std::size_t kChunkSize = 8192;
    struct TWorkBuffer {
        std::uint8_t bytes[kChunkSize]{};
        ~TWorkBuffer() { SecureZero(bytes); }
    } buffer;

    const auto feedOneRead = [&](std::size_t asked) {
        const std::size_t delivered = std::min(stream.Read(buffer.bytes, asked), asked);
        Feed(buffer.bytes, static_cast<std::uint32_t>(delivered));
    };
    for (std::uint64_t reads = size / kChunkSize; reads > 0; --reads) feedOneRead(kChunkSize);
    if (size % kChunkSize != 0) feedOneRead(static_cast<std::size_t>(size % kChunkSize));
}

void THashComponent::FeedString(std::string_view text) {
    // One call of Feed, unless the text is too long for one size.
    do {
        const auto size = static_cast<std::uint32_t>(
            std::min<std::size_t>(text.size(), std::numeric_limits<std::uint32_t>::max()));
        Feed(text.data(), size);
        text.remove_prefix(size);
    } while (!text.empty());
}

}  // namespace tessmoor
