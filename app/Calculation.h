// The life of the window's calculation: the path given, the file it names (its identity and
// stamp), the job that hashes it, the outcome shown, and the looks at the file when the user comes
// back. It decides what the checksum fields show; the window shows it. It knows no widget and no
// thread, so that every step can be driven and checked without a window.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "app/CalculationOutcome.h"
#include "app/GivenPath.h"
#include "platform/File.h"

namespace tessmoor {

class TCalculation {
public:
    // What the window does on the calculation's behalf.
    struct TWindowSide {
        // Hashes the path's file off the window thread; its outcome comes back through Finished
        // or Failed, unless CancelJob comes first.
        std::function<void(const TGivenPath& path)> startJob;
        std::function<void()> cancelJob;
        // Empties the checksum fields.
        std::function<void()> clear;
        // Fills them with a file's checksums.
        std::function<void(const TChecksumTexts& texts)> show;
        // The fields stay empty; `report` is what to tell the user, nothing when it was told
        // already.
        std::function<void(const std::optional<QString>& report)> fail;
    };

    explicit TCalculation(TWindowSide window);

    // A new path in the path field: what was reported for an earlier one is forgotten. Nothing
    // is calculated until Calculate.
    void Give(const TGivenPath& path);
    const TGivenPath& Path() const noexcept { return path_; }

    // Empties the fields and starts a calculation of the path's file: of whatever a path from the
    // system names, so that one that cannot be hashed gets its reason; of a typed one only when it
    // names a file, so that typing stays quiet.
    void Calculate();
    // The job's outcome. `read` is the stamp of the file it read, taken at its open (nothing when
    // no file was opened). Checksums are shown only while the path still names that file, as it
    // was read; otherwise the path's file is calculated afresh.
    void Finished(const TChecksumTexts& texts, const std::optional<TFileStamp>& read);
    void Failed(const TCalculationFailure& failure, const std::optional<TFileStamp>& read);
    // The user is back in the window: the path is looked at again. A file that changed since its
    // outcome, or that is not the one a running calculation started on, is calculated afresh;
    // when the path names no file any more, the fields are emptied without a word.
    void LookAgain();
    // Nothing more is shown for the running calculation (the window closes).
    void Cancel();

    bool IsRunning() const noexcept { return running_; }

private:
    using TIdentity = std::pair<std::uint64_t, std::uint64_t>;  // device and file number
    static std::optional<TIdentity> IdentityOf(const std::optional<TFileStamp>& stamp);

    void Start();
    // The path names another file than the fields were meant for, or none.
    void Follow(const std::optional<TFileStamp>& now);
    QString ReportText(const TCalculationFailure& failure, bool replaced) const;

    // A failure as reported: its text and the file it was about.
    struct TReported {
        QString text;
        std::optional<TIdentity> file;
        friend bool operator==(const TReported&, const TReported&) = default;
    };

    TWindowSide window_;
    TGivenPath path_;
    bool running_ = false;
    // The file the path named as the running calculation started.
    std::optional<TFileStamp> startedFrom_;
    // What the fields show (checksums, a failure's empty fields, or nothing to hash) was found
    // for: the stamp of the file the path named then, nothing for no file. Unset while a
    // calculation runs and before the first.
    std::optional<std::optional<TFileStamp>> foundFor_;
    // The running calculation was started by a look: a failure already reported for the same
    // file is not reported again (a download still being written fails at every look).
    bool lookingAgain_ = false;
    std::optional<TReported> reported_;  // for the path, until its file is hashed
};

}  // namespace tessmoor
