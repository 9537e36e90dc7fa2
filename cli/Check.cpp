#include "cli/Check.h"

#include <charconv>
#include <cstring>
#include <deque>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "cli/ChecksumList.h"
#include "cli/FilesAhead.h"
#include "cli/Hashing.h"
#include "cli/ListReader.h"
#include "cli/Output.h"
#include "platform/File.h"
#include "platform/Processors.h"

namespace tessmoor {

namespace {

// Lines that name the same file within this many lines of the first of them share one read of
// it, for all the algorithms they ask, unless a stream lies between; a file named again further
// on is read again.
constexpr std::size_t kSharedWithin = 16;
// Lines read ahead of the one whose verdict comes next, and the memory their text may take
// (beyond one line, which may be of any length).
constexpr std::size_t kPendingLines = 256;
constexpr std::size_t kPendingBytes = std::size_t{4} << 20;

// What became of one listed file.
struct TFileOutcome {
    std::optional<TChecksums> sums;
    std::string failure;  // the message, when the file could not be read
    bool missing = false;
    bool nameTooLong = false;  // no system opens such a name: it was not tried
};

// A line of the list, read and waiting for its verdict.
struct TPendingLine {
    std::size_t number = 0;  // from 1
    TListLineKind kind = TListLineKind::Malformed;
    TLineText text;         // holds the name
    std::string_view file;  // in `text`, whose bytes never move
    TAlgorithm algorithm = TAlgorithm::SHA256;
    std::string checksum;
    // Nothing when its name is too long for any system: no file is looked at.
    std::optional<std::size_t> job;
};

// A job still held back from the helpers, so that later lines naming its file can join it.
struct THeldJob {
    std::size_t job;
    std::size_t firstLine;
    std::string_view file;  // in the text of its first line, which is pending while it is held
};

// Counts as coreutils reports them.
struct TTally {
    std::size_t verified = 0;
    std::size_t mismatched = 0;
    std::size_t unread = 0;
    std::size_t malformed = 0;
    std::size_t wellFormed = 0;
};

std::string ListName(const TNamedFile& list) { return list.path == "-" ? "standard input" : MessageName(list.name); }

std::string Counted(std::size_t count, const char* one, const char* many) {
    return "WARNING: " + std::to_string(count) + " " + (count == 1 ? one : many);
}

TFileOutcome Outcome(TTakenJob& taken, TFilesAhead& ahead, TConsole& console) {
    TFileOutcome outcome;
    // Told without a thrown exception: long lists name missing files by the million.
    if (const std::optional<EInOutError>& failure = taken.look.failure) {
        outcome.failure = FailureText(taken.job.file, *failure);
        outcome.missing = NamesNoFile(*failure);
        return outcome;
    }
    try {
        outcome.sums = ChecksumsOf(taken, ahead, console);
    } catch (const std::bad_alloc&) {
        console.OutOfMemory("hashing", taken.job.file);
    } catch (const EWriteError&) {
        throw;
    } catch (const EInOutError& error) {
        outcome.failure = FailureText(taken.job.file, error);
        outcome.missing = NamesNoFile(error);
    } catch (const std::exception& error) {
        outcome.failure = FailureText(taken.job.file, error);
    }
    return outcome;
}

// One list, read a line at a time: its files are hashed ahead within a window of lines, and each
// line's verdict is printed as soon as it is known, in the order of the list.
class TListCheck {
public:
    TListCheck(const TNamedFile& list, const TCheckOptions& checking, TListParser& parser, TConsole& console)
        : list_(list), checking_(checking), parser_(parser), console_(console),
          ahead_(UsableProcessorCount() - 1, [&console] { console.Flush(); }) {}

    // True when every line passed, as CheckLists counts it.
    bool Run();

private:
    // Reads lines while the window has room and, from a stream, while they are there already.
    void ReadAhead(TListReader& reader);
    // Reads one line into the window; at the end of the list, marks it ended.
    void ReadLine(TListReader& reader);
    std::size_t JobFor(std::string_view file, TAlgorithm algorithm);
    // Lets the helpers start the held jobs up to `job`, or all of them.
    void ReleaseThrough(std::size_t job);
    void ReleaseAll();
    // Prints the verdict of the first line of the window and drops it.
    void SettleFront();
    const TFileOutcome& OutcomeOf(std::size_t job);
    void Report(const TPendingLine& line, const TFileOutcome& outcome);
    // "Out of memory while reading line NUMBER of LIST", without taking memory for the text.
    [[noreturn]] void OutOfMemoryAtLine(std::size_t number);
    bool Summary();

    const TNamedFile& list_;
    const TCheckOptions& checking_;
    TListParser& parser_;
    TConsole& console_;
    TFilesAhead ahead_;
    bool fromStream_ = false;
    bool ended_ = false;
    std::string readFailure_;

    std::size_t lines_ = 0;  // read so far
    std::deque<TPendingLine> pending_;
    std::size_t pendingBytes_ = 0;
    std::deque<THeldJob> held_;
    std::unordered_map<std::string_view, std::size_t> heldJobOfFile_;
    // The jobs of pending lines: how many lines wait for each, and the outcome once it is known.
    std::unordered_map<std::size_t, std::size_t> usersOfJob_;
    std::unordered_map<std::size_t, TFileOutcome> outcomeOfJob_;
    TTally tally_;
};

bool TListCheck::Run() {
    std::optional<TInputFile> input;
    try {
        input.emplace(OpenForConsole(list_.path));
    } catch (const std::bad_alloc&) {
        console_.OutOfMemory("opening", list_.name);
    } catch (const std::exception& error) {
        console_.Message(FailureText(list_.name, error));
        return false;
    }
    // A regular file is read ahead at once; a stream only as far as its lines have come, since
    // the next one may be long in coming (tail -f).
    fromStream_ = !input->StampAtOpen();
    TListReader reader(*input);
    try {
        for (;;) {
            ReadAhead(reader);
            if (!pending_.empty()) {
                SettleFront();
            } else if (!ended_) {
                // Nothing is pending: waiting for the list is all there is to do, and the verdicts
                // so far are shown meanwhile (tail -f SUMS | tessmoor-cli -c).
                if (!reader.LineReady()) console_.Flush();
                ReadLine(reader);
            } else {
                break;
            }
        }
    } catch (const EUtf16List& encoding) {
        console_.Message(ListName(list_) + ": the list is " + encoding.what() +
                         " text (it starts with that byte order mark); lists are read as UTF-8");
        return false;
    }
    if (!readFailure_.empty()) {
        console_.Message(readFailure_);
        return false;
    }
    return Summary();
}

void TListCheck::OutOfMemoryAtLine(std::size_t number) {
    char doing[48] = "reading line ";
    char* end = std::to_chars(doing + 13, doing + 40, number).ptr;  // room for any number
    std::memcpy(end, " of", 3);
    console_.OutOfMemory(std::string_view(doing, static_cast<std::size_t>(end + 3 - doing)), list_.name);
}

void TListCheck::ReadAhead(TListReader& reader) {
    while (!ended_ && pending_.size() < kPendingLines && (pendingBytes_ < kPendingBytes || pending_.empty()) &&
           ahead_.HasRoom() && (!fromStream_ || reader.LineReady()))
        ReadLine(reader);
    // What a stream has delivered is all that can share a read for now.
    if (fromStream_ && !ended_ && !reader.LineReady()) ReleaseAll();
}

void TListCheck::ReadLine(TListReader& reader) {
    std::optional<TLineText> text;
    try {
        text = reader.Next();
    } catch (const std::bad_alloc&) {
        OutOfMemoryAtLine(lines_ + 1);
    } catch (const EInOutError& error) {
        readFailure_ = FailureText(list_.name, error);
    }
    if (!text) {
        ended_ = true;
        ReleaseAll();
        return;
    }
    ++lines_;
    try {
        TListLine line = parser_.Parse(text->Span(), list_.path == "-");
        if (line.kind == TListLineKind::Skipped) return;
        TPendingLine pending;
        pending.number = lines_;
        pending.kind = line.kind;
        if (line.kind == TListLineKind::Checksum) {
            pending.file = line.file;
            pending.algorithm = line.algorithm;
            pending.checksum = std::move(line.checksum);
            if (line.file.size() <= kLongestPath) pending.job = JobFor(line.file, line.algorithm);
            pending.text = std::move(*text);
            pendingBytes_ += pending.text.Capacity();
        }
        pending_.push_back(std::move(pending));
    } catch (const std::bad_alloc&) {
        console_.OutOfMemory("reading the list", list_.name);
    }
    while (!held_.empty() && held_.front().firstLine + kSharedWithin <= lines_) ReleaseThrough(held_.front().job);
}

std::size_t TListCheck::JobFor(std::string_view file, TAlgorithm algorithm) {
    std::size_t job;
    const auto found = heldJobOfFile_.find(file);
    if (found != heldJobOfFile_.end() && ahead_.MayJoin(found->second)) {
        job = found->second;
        ahead_.Extend(job, algorithm);
    } else {
        if (found != heldJobOfFile_.end()) heldJobOfFile_.erase(found);  // a stream lies between
        job = ahead_.Add({std::string(file), {algorithm}}, true);
        heldJobOfFile_.emplace(file, job);
        held_.push_back({job, lines_, file});
    }
    ++usersOfJob_[job];
    return job;
}

void TListCheck::ReleaseThrough(std::size_t job) {
    std::size_t end = 0;
    while (!held_.empty() && held_.front().job <= job) {
        if (const auto found = heldJobOfFile_.find(held_.front().file);
            found != heldJobOfFile_.end() && found->second == held_.front().job)
            heldJobOfFile_.erase(found);
        end = held_.front().job + 1;
        held_.pop_front();
    }
    if (end > 0) ahead_.Release(end);
}

void TListCheck::ReleaseAll() {
    if (!held_.empty()) ReleaseThrough(held_.back().job);
}

void TListCheck::SettleFront() {
    const TPendingLine& line = pending_.front();
    if (line.kind == TListLineKind::Malformed) {
        ++tally_.malformed;
        if (checking_.warn)
            console_.Message(ListName(list_) + ": " + std::to_string(line.number) + ": improperly formatted checksum line");
    } else {
        ++tally_.wellFormed;
        if (!line.job) {
            TFileOutcome tooLong;
            tooLong.nameTooLong = true;
            Report(line, tooLong);
        } else {
            Report(line, OutcomeOf(*line.job));
            if (--usersOfJob_[*line.job] == 0) {
                usersOfJob_.erase(*line.job);
                outcomeOfJob_.erase(*line.job);
            }
        }
    }
    pendingBytes_ -= line.text.Capacity();
    pending_.pop_front();
}

// Jobs begin with their first line, so the first line of the window without an outcome names
// the next job to take.
const TFileOutcome& TListCheck::OutcomeOf(std::size_t job) {
    if (const auto found = outcomeOfJob_.find(job); found != outcomeOfJob_.end()) return found->second;
    ReleaseThrough(job);
    TTakenJob taken = ahead_.Take(job);
    return outcomeOfJob_.emplace(job, Outcome(taken, ahead_, console_)).first->second;
}

void TListCheck::Report(const TPendingLine& line, const TFileOutcome& outcome) {
    if (!outcome.sums) {
        if (outcome.missing && checking_.ignoreMissing) return;
        ++tally_.unread;
        if (outcome.nameTooLong)
            console_.Message("Unable to open file ", line.file, ": " + PathTooLongReason());
        else
            console_.Message(outcome.failure);
        if (!checking_.status) console_.PrintVerdict(line.file, "FAILED open or read");
        return;
    }
    if (ChecksumText(*outcome.sums, line.algorithm) == line.checksum) {
        ++tally_.verified;
        if (!checking_.status && !checking_.quiet) console_.PrintVerdict(line.file, "OK");
    } else {
        ++tally_.mismatched;
        if (!checking_.status) console_.PrintVerdict(line.file, "FAILED");
    }
}

bool TListCheck::Summary() {
    if (tally_.wellFormed == 0) {
        console_.Message(ListName(list_) + ": no properly formatted checksum lines found");
        return false;
    }
    if (!checking_.status) {
        if (tally_.malformed > 0)
            console_.Message(Counted(tally_.malformed, "line is improperly formatted", "lines are improperly formatted"));
        if (tally_.unread > 0)
            console_.Message(Counted(tally_.unread, "listed file could not be read", "listed files could not be read"));
        if (tally_.mismatched > 0)
            console_.Message(Counted(tally_.mismatched, "computed checksum did NOT match", "computed checksums did NOT match"));
        if (checking_.ignoreMissing && tally_.verified == 0) console_.Message(ListName(list_) + ": no file was verified");
    }
    return tally_.verified > 0 && tally_.mismatched == 0 && tally_.unread == 0 &&
           (!checking_.strict || tally_.malformed == 0);
}

}  // namespace

int CheckLists(const TCliOptions& options, TConsole& console) {
    bool passed = true;
    TListParser parser;  // one for all the lists: the form of their untagged lines is decided once
    for (const TNamedFile& list : options.files)
        passed = TListCheck(list, options.checking, parser, console).Run() && passed;
    return passed ? 0 : 1;
}

}  // namespace tessmoor
