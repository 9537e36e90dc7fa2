// Hashing a file off the window thread, so that the window keeps answering while a disk image
// of several gigabytes is read.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CalculationOutcome.h"
#include "app/GivenPath.h"
#include "digest/Checksums.h"
#include "platform/File.h"

namespace tessmoor {

// Runs the one-pass routine on a worker thread. A new Start cancels the running calculation,
// and only the newest one ever reports: a result or failure of a superseded calculation is
// dropped even when it arrives after the new one started.
class TChecksumJob : public QObject {
    Q_OBJECT

public:
    struct TProgressState {
        std::uint64_t done = 0;
        std::optional<std::uint64_t> total;  // nothing until the file is open
    };
    using TCompute = std::function<TChecksums(const std::string& path, const TChecksumOptions& options)>;

    explicit TChecksumJob(QObject* parent = nullptr);
    // Cancels every calculation and waits for the workers, which stop at their next chunk.
    ~TChecksumJob() override;

    // Opens the path's file on the worker thread and hashes it.
    void Start(const TGivenPath& path);
    // After Cancel nothing more is reported for calculations started so far.
    void Cancel();
    // Started and not yet reported or cancelled.
    bool IsRunning() const;
    TProgressState Progress() const;

    // For tests: calculations started from now on run `compute` in place of the one-pass
    // routine (on the worker thread); an empty function restores the routine.
    static void ReplaceComputeForTests(TCompute compute);

signals:
    // `stamp` is that of the file as it was hashed (taken at its open, and unchanged at its end).
    void Finished(const tessmoor::TChecksumTexts& texts, const std::optional<tessmoor::TFileStamp>& stamp);
    // `stamp` is that of the file that the failed calculation read, taken at its open; nothing
    // when no file was opened.
    void Failed(const tessmoor::TCalculationFailure& failure, const std::optional<tessmoor::TFileStamp>& stamp);

private:
    struct TWorker;

    void Deliver(std::uint64_t generation, const std::function<void()>& report);
    void JoinFinishedWorkers();

    std::uint64_t generation_ = 0;  // the calculation whose outcome may still be reported
    std::shared_ptr<TWorker> current_;
    std::vector<std::shared_ptr<TWorker>> workers_;  // including cancelled ones still stopping
};

}  // namespace tessmoor
