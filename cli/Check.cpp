#include "cli/Check.h"

#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cli/ChecksumList.h"
#include "cli/FilesAhead.h"
#include "cli/Hashing.h"
#include "cli/Output.h"
#include "platform/File.h"
#include "platform/Processors.h"

namespace tessmoor {

namespace {

struct TNumberedLine {
    std::size_t number;  // from 1
    std::string file;
    TAlgorithm algorithm;
    std::string checksum;
    std::size_t job;  // index of the file's job
};

// A list as read: its checksum lines, the files they name (one job each) and the malformed lines.
struct TList {
    std::vector<TNumberedLine> entries;
    std::vector<TFileJob> jobs;
    std::size_t malformed = 0;
};

// What became of one listed file.
struct TFileOutcome {
    std::optional<TChecksums> sums;
    std::string failure;  // the message, when the file could not be read
    bool missing = false;
};

// Counts as coreutils reports them.
struct TTally {
    std::size_t verified = 0;
    std::size_t mismatched = 0;
    std::size_t unread = 0;
};

std::string ListName(const std::string& list) { return list == "-" ? "standard input" : MessageName(list); }

std::string ReadWhole(TInputFile& input) {
    std::string content;
    std::string buffer(std::size_t{1} << 16, '\0');
    while (const std::size_t got = input.Read(buffer.data(), buffer.size())) content.append(buffer, 0, got);
    return content;
}

TList ParseList(const std::string& content, const std::string& list, const TCheckOptions& checking,
                TListParser& parser, TConsole& console) {
    TList result;
    std::unordered_map<std::string, std::size_t> jobOfFile;
    std::size_t number = 0;
    std::string text;
    for (std::size_t start = 0; start < content.size();) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        ++number;
        text.assign(content, start, end - start);
        const TListLine line = parser.Parse(text, list == "-");
        start = end + 1;
        if (line.kind == TListLineKind::Skipped) continue;
        if (line.kind == TListLineKind::Malformed) {
            ++result.malformed;
            if (checking.warn && !checking.status)
                console.Message(ListName(list) + ": " + std::to_string(number) + ": improperly formatted checksum line");
            continue;
        }
        const std::string file(line.file);
        const auto [found, added] = jobOfFile.try_emplace(file, result.jobs.size());
        if (added) result.jobs.push_back({file, {}});
        result.jobs[found->second].algorithms.Add(line.algorithm);
        result.entries.push_back({number, file, line.algorithm, line.checksum, found->second});
    }
    return result;
}

TFileOutcome Outcome(const TList& list, std::size_t job, TFilesAhead& ahead, TConsole& console) {
    TFileOutcome outcome;
    try {
        outcome.sums = ChecksumsOf(list.jobs, job, ahead, console);
    } catch (const EInOutError& error) {
        outcome.failure = MessageOf(error);
        outcome.missing = NamesNoFile(error);
    } catch (const std::bad_alloc&) {
        outcome.failure = "Out of memory while hashing " + MessageName(list.jobs[job].file);
    } catch (const std::exception& error) {
        outcome.failure = MessageOf(error);
    }
    return outcome;
}

void CheckEntry(const TNumberedLine& entry, const TFileOutcome& outcome, const TCheckOptions& checking,
                TConsole& console, TTally& tally) {
    const TNumberedLine& line = entry;
    if (!outcome.sums) {
        if (outcome.missing && checking.ignoreMissing) return;
        ++tally.unread;
        console.Message(outcome.failure);
        if (!checking.status) console.Print(VerdictLine(line.file, "FAILED open or read"));
        return;
    }
    if (ChecksumText(*outcome.sums, line.algorithm) == line.checksum) {
        ++tally.verified;
        if (!checking.status && !checking.quiet) console.Print(VerdictLine(line.file, "OK"));
    } else {
        ++tally.mismatched;
        if (!checking.status) console.Print(VerdictLine(line.file, "FAILED"));
    }
}

std::string Counted(std::size_t count, const char* one, const char* many) {
    return "WARNING: " + std::to_string(count) + " " + (count == 1 ? one : many);
}

bool CheckList(const std::string& list, const TCheckOptions& checking, TListParser& parser, TConsole& console) {
    std::string content;
    try {
        TInputFile input = OpenForConsole(list);
        content = ReadWhole(input);
    } catch (const std::exception& error) {
        console.Message(MessageOf(error));
        return false;
    }
    const TList parsed = ParseList(content, list, checking, parser, console);
    if (parsed.entries.empty()) {
        console.Message(ListName(list) + ": no properly formatted checksum lines found");
        return false;
    }

    TTally tally;
    std::vector<std::optional<TFileOutcome>> outcomes(parsed.jobs.size());
    TFilesAhead ahead(parsed.jobs, UsableProcessorCount() - 1);
    for (const TNumberedLine& entry : parsed.entries) {
        // Files are met in the order of their jobs: each is taken once, when its first line comes.
        std::optional<TFileOutcome>& outcome = outcomes[entry.job];
        if (!outcome) outcome = Outcome(parsed, entry.job, ahead, console);
        CheckEntry(entry, *outcome, checking, console, tally);
    }

    if (!checking.status) {
        if (parsed.malformed > 0)
            console.Message(Counted(parsed.malformed, "line is improperly formatted", "lines are improperly formatted"));
        if (tally.unread > 0)
            console.Message(Counted(tally.unread, "listed file could not be read", "listed files could not be read"));
        if (tally.mismatched > 0)
            console.Message(Counted(tally.mismatched, "computed checksum did NOT match", "computed checksums did NOT match"));
        if (checking.ignoreMissing && tally.verified == 0) console.Message(ListName(list) + ": no file was verified");
    }
    return tally.verified > 0 && tally.mismatched == 0 && tally.unread == 0 &&
           (!checking.strict || parsed.malformed == 0);
}

}  // namespace

int CheckLists(const TCliOptions& options, TConsole& console) {
    bool passed = true;
    TListParser parser;  // one for all the lists, as the form of their untagged lines is
    for (const std::string& list : options.files) passed = CheckList(list, options.checking, parser, console) && passed;
    return passed ? 0 : 1;
}

}  // namespace tessmoor
