#include "app/ChecksumJob.h"

#include <QMetaObject>
#include <atomic>
#include <exception>
#include <thread>

#include "digest/DigestText.h"

namespace tessmoor {

namespace {

TChecksumJob::TCompute& ComputeForTests() {
    static TChecksumJob::TCompute compute;
    return compute;
}

TChecksumTexts Texts(const TChecksums& sums) {
    return {QString::fromStdString(DigestTextMD5(sums.md5)), QString::fromStdString(DigestTextSHA1(sums.sha1)),
            QString::fromStdString(DigestTextSHA256(sums.sha256))};
}

// The file the path names, as the window reads it: a regular file only.
TInputFile Open(const std::string& name, const std::string& usualName, bool givenBySystem) {
    try {
        return TInputFile(name);
    } catch (const EInOutError& error) {
        // On Windows "nul" from the system names no file in its literal form; that the system
        // reserves the name for a device is the clearer reason. The open of the usual name
        // refuses it without opening anything.
        if (givenBySystem && NamesNoFile(error) && NamesReservedDevice(usualName)) TInputFile refused(usualName);
        throw;
    }
}

TCalculationFailure FailureOf(const QString& message) {
    TCalculationFailure failure;
    failure.message = message;
    return failure;
}

TCalculationFailure FailureOf(const EInOutError& error, const std::string& name) {
    TCalculationFailure failure;
    failure.message = QString::fromStdString(error.what());
    // An error made from a whole message has no parts to word anew.
    if (!error.Path().empty()) {
        failure.action = error.Action();
        failure.reason = QString::fromStdString(error.Reason());
    }
    failure.namesNoFile = NamesNoFile(error);
    failure.brokenLink = failure.namesNoFile && NamesSymbolicLink(name);
    return failure;
}

}  // namespace

// What one worker thread shares with the window thread.
struct TChecksumJob::TWorker {
    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{0};
    std::atomic<bool> totalKnown{false};
    std::thread thread;
};

TChecksumJob::TChecksumJob(QObject* parent) : QObject(parent) {}

TChecksumJob::~TChecksumJob() {
    for (const auto& worker : workers_) worker->cancel = true;
    for (const auto& worker : workers_)
        if (worker->thread.joinable()) worker->thread.join();
}

void TChecksumJob::Start(const TGivenPath& path) {
    Cancel();
    JoinFinishedWorkers();

    const std::uint64_t generation = ++generation_;
    auto worker = std::make_shared<TWorker>();
    workers_.push_back(worker);  // before the thread starts, so that it is always joined
    const TCompute replaced = ComputeForTests();

    worker->thread = std::thread([this, generation, replaced, worker = worker.get(), file = path.Name(),
                                  usual = path.Shown().toStdString(), givenBySystem = path.GivenBySystem()] {
        TChecksumOptions options;
        options.cancel = &worker->cancel;
        options.progress = [worker](std::uint64_t done, std::optional<std::uint64_t> total) {
            worker->done.store(done, std::memory_order_relaxed);
            if (total) {
                worker->total.store(*total, std::memory_order_relaxed);
                worker->totalKnown.store(true, std::memory_order_release);
            }
        };
        std::optional<TFileStamp> stamp;  // of the file as it was opened
        const auto fail = [this, generation, &stamp](TCalculationFailure failure) {
            Deliver(generation, [this, failure, stamp] { emit Failed(failure, stamp); });
        };
        try {
            TChecksums sums;
            if (replaced) {
                stamp = CurrentStamp(file);  // before: a change during the stand-in's run shows later
                sums = replaced(file, options);
            } else {
                if (worker->cancel) throw ECancelled();
                TInputFile opened = Open(file, usual, givenBySystem);
                stamp = opened.StampAtOpen();
                sums = ComputeChecksums(opened, options);
            }
            Deliver(generation, [this, texts = Texts(sums), stamp] { emit Finished(texts, stamp); });
        } catch (const ECancelled&) {
            // Superseded or closed: nobody waits for this outcome.
        } catch (const EInOutError& error) {
            fail(FailureOf(error, file));
        } catch (const std::exception& error) {
            fail(FailureOf(QString::fromUtf8(error.what())));
        } catch (...) {
            fail(FailureOf(QStringLiteral("Unknown error")));
        }
        worker->finished = true;
    });
    current_ = std::move(worker);
}

void TChecksumJob::Cancel() {
    if (current_) current_->cancel = true;
    current_.reset();
    ++generation_;
}

bool TChecksumJob::IsRunning() const { return current_ != nullptr; }

TChecksumJob::TProgressState TChecksumJob::Progress() const {
    TProgressState state;
    if (!current_) return state;
    state.done = current_->done.load(std::memory_order_relaxed);
    if (current_->totalKnown.load(std::memory_order_acquire))
        state.total = current_->total.load(std::memory_order_relaxed);
    return state;
}

void TChecksumJob::ReplaceComputeForTests(TCompute compute) { ComputeForTests() = std::move(compute); }

// Called on a worker thread: the report runs on the window thread, and only if no newer
// calculation was started (or the job cancelled) meanwhile.
void TChecksumJob::Deliver(std::uint64_t generation, const std::function<void()>& report) {
    QMetaObject::invokeMethod(
        this,
        [this, generation, report] {
            if (generation != generation_) return;
            current_.reset();
            report();
        },
        Qt::QueuedConnection);
}

void TChecksumJob::JoinFinishedWorkers() {
    std::erase_if(workers_, [](const std::shared_ptr<TWorker>& worker) {
        const bool unstarted = !worker->thread.joinable();  // the thread could not be created
        if (!worker->finished && !unstarted) return false;
        if (!unstarted) worker->thread.join();
        return true;
    });
}

}  // namespace tessmoor
