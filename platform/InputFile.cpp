// The members of TInputFile that are the same on every system; opening, reading and closing
// are in the system's own file.
#include <utility>

#include "platform/File.h"

namespace tessmoor {

TInputFile::TInputFile(std::string path, std::intptr_t handle, bool ownsHandle) noexcept
    : path_(std::move(path)), handle_(handle), ownsHandle_(ownsHandle) {}

TInputFile::TInputFile(TInputFile&& other) noexcept
    : path_(std::move(other.path_)), handle_(std::exchange(other.handle_, kNoHandle)),
      ownsHandle_(std::exchange(other.ownsHandle_, false)), stampAtOpen_(std::move(other.stampAtOpen_)),
      ended_(other.ended_) {}

TInputFile& TInputFile::operator=(TInputFile&& other) noexcept {
    if (this != &other) {
        Release();
        path_ = std::move(other.path_);
        handle_ = std::exchange(other.handle_, kNoHandle);
        ownsHandle_ = std::exchange(other.ownsHandle_, false);
        stampAtOpen_ = std::move(other.stampAtOpen_);
        ended_ = other.ended_;
    }
    return *this;
}

TInputFile::~TInputFile() { Release(); }

}  // namespace tessmoor
