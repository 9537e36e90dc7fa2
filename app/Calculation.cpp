#include "app/Calculation.h"

#include "app/WindowTexts.h"

namespace tessmoor {

TCalculation::TCalculation(TWindowSide window) : window_(std::move(window)) {}

std::optional<TCalculation::TIdentity> TCalculation::IdentityOf(const std::optional<TFileStamp>& stamp) {
    if (!stamp) return std::nullopt;
    return TIdentity(stamp->device, stamp->file);
}

void TCalculation::Give(const TGivenPath& path) {
    path_ = path;
    reported_.reset();
}

void TCalculation::Calculate() {
    lookingAgain_ = false;
    Start();
}

void TCalculation::Start() {
    // Whatever is running or shown belongs to another path, or to the file before a change.
    window_.cancelJob();
    running_ = false;
    window_.clear();
    const std::string& name = path_.Name();
    if (path_.GivenBySystem() ? name.empty() : !FileExists(name)) {
        foundFor_.emplace(std::nullopt);
        return;
    }
    startedFrom_ = CurrentStamp(name);
    foundFor_.reset();
    running_ = true;
    window_.startJob(path_);
}

void TCalculation::Finished(const TChecksumTexts& texts, const std::optional<TFileStamp>& read) {
    if (!running_) return;
    running_ = false;
    // Another file under the name (a link pointed elsewhere, a folder on the way swapped, a new
    // download), or the same one written since it was read: these checksums are no longer the
    // path's.
    const std::optional<TFileStamp> now = CurrentStamp(path_.Name());
    if (now != read) {
        Follow(now);
        return;
    }
    foundFor_ = read;
    reported_.reset();
    window_.show(texts);
}

// The fields stay empty: nothing is shown for a file that was not read whole. What is kept is the
// file as the failed read found it, so that the next look after its change calculates it again.
void TCalculation::Failed(const TCalculationFailure& failure, const std::optional<TFileStamp>& read) {
    if (!running_) return;
    running_ = false;
    const std::optional<TFileStamp> about = read ? read : startedFrom_;
    const std::optional<TFileStamp> now = CurrentStamp(path_.Name());
    // Another file took the name while the one that had it was read: that one did not change.
    const bool replaced = read && now && IdentityOf(now) != IdentityOf(read);
    foundFor_ = about;
    const TReported failureNow{ReportText(failure, replaced), IdentityOf(about)};
    if (lookingAgain_ && reported_ == failureNow) {
        window_.fail(std::nullopt);
        return;
    }
    reported_ = failureNow;
    window_.fail(failureNow.text);
}

void TCalculation::LookAgain() {
    if (!running_ && !foundFor_) return;
    const std::optional<TFileStamp> now = CurrentStamp(path_.Name());
    if (running_) {
        // A change of the file being read fails its read; another file under the path is news.
        if (IdentityOf(now) != IdentityOf(startedFrom_)) Follow(now);
        return;
    }
    if (now != *foundFor_) Follow(now);
}

void TCalculation::Follow(const std::optional<TFileStamp>& now) {
    if (!now) {
        window_.cancelJob();
        running_ = false;
        window_.clear();
        foundFor_.emplace(std::nullopt);
        return;
    }
    lookingAgain_ = true;
    Start();
}

void TCalculation::Cancel() {
    window_.cancelJob();
    running_ = false;
}

// A file error names the path as the field shows it.
QString TCalculation::ReportText(const TCalculationFailure& failure, bool replaced) const {
    const TWindowTexts& texts = WindowTexts();
    if (replaced) return FileErrorText(TFileAction::Read, path_.Shown(), texts.fileReplaced);
    if (!failure.action) return failure.message;
    return FileErrorText(*failure.action, path_.Shown(), failure.brokenLink ? texts.brokenLink : failure.reason);
}

}  // namespace tessmoor
