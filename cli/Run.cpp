#include "cli/Run.h"

#include "cli/FilesAhead.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "cli/Progress.h"
#include "digest/Checksums.h"
#include "digest/DigestText.h"
#include "platform/File.h"
#include "platform/Processors.h"

namespace tessmoor {

namespace {

constexpr int kSuccess = 0;
constexpr int kNoMatch = 1;
constexpr int kFailure = 2;

struct TChecksumTexts {
    std::string md5, sha1, sha256;
};

TChecksumTexts TextsOf(const TChecksums& sums) {
    return {DigestTextMD5(sums.md5), DigestTextSHA1(sums.sha1), DigestTextSHA256(sums.sha256)};
}

TChecksumTexts HashFile(const std::string& file, std::ostream& err, bool showProgress) {
    TProgressLine progressLine(err, showProgress, file);
    TChecksumOptions options;
    options.progress = [&](std::uint64_t done, std::optional<std::uint64_t> total) { progressLine.Update(done, total); };
    TChecksums sums;
    if (file == "-") {
        TInputFile input = TInputFile::StandardInput();
        sums = ComputeChecksums(input, options);
    } else {
        sums = ComputeChecksums(file, options);
    }
    return TextsOf(sums);
}

// The checksums of files[index], hashed here or ahead by a helper; throws what hashing threw.
TChecksumTexts ChecksumsOf(const std::vector<std::string>& files, std::size_t index, TFilesAhead& ahead,
                           std::ostream& err, bool showProgress) {
    if (std::optional<THashedAhead> hashed = ahead.Take(index)) {
        if (!hashed->sums) throw std::runtime_error(hashed->error);
        return TextsOf(*hashed->sums);
    }
    return HashFile(files[index], err, showProgress);
}

void PrintChecksums(std::ostream& out, const TCliOptions& options, const TChecksumTexts& texts,
                    const std::string& file) {
    switch (options.algorithm) {
        case TAlgorithmChoice::All:
            out << TaggedLine("MD5", texts.md5, file) << TaggedLine("SHA1", texts.sha1, file)
                << TaggedLine("SHA256", texts.sha256, file);
            break;
        case TAlgorithmChoice::MD5: out << PlainLine(texts.md5, file); break;
        case TAlgorithmChoice::SHA1: out << PlainLine(texts.sha1, file); break;
        case TAlgorithmChoice::SHA256: out << PlainLine(texts.sha256, file); break;
    }
}

// One line per algorithm; a match of any one of them is a match.
bool PrintComparison(std::ostream& out, const std::string& given, const TChecksumTexts& texts) {
    const std::string wanted = NormalisedChecksum(given);
    bool anyMatch = false;
    const std::pair<const char*, const std::string*> rows[] = {
        {"MD5", &texts.md5}, {"SHA1", &texts.sha1}, {"SHA256", &texts.sha256}};
    for (const auto& [name, checksum] : rows) {
        const bool match = !wanted.empty() && wanted == *checksum;
        anyMatch = anyMatch || match;
        out << name << ": " << (match ? "match" : "mismatch") << "\n";
    }
    return anyMatch;
}

}  // namespace

int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, bool showProgress) {
    TCliOptions options;
    try {
        options = ParseOptions(arguments);
    } catch (const EUsageError& error) {
        err << "tessmoor-cli: " << error.what() << "\nTry 'tessmoor-cli --help' for more information.\n";
        return kFailure;
    }
    if (options.help) {
        out << kUsageText;
        return kSuccess;
    }
    if (options.version) {
        out << "tessmoor-cli " TESSMOOR_VERSION "\n";
        return kSuccess;
    }

    int status = kSuccess;
    TFilesAhead ahead(options.files, UsableProcessorCount() - 1);
    for (std::size_t index = 0; index < options.files.size(); ++index) {
        const std::string& file = options.files[index];
        try {
            const TChecksumTexts texts = ChecksumsOf(options.files, index, ahead, err, showProgress);
            if (options.compareWith) {
                if (!PrintComparison(out, *options.compareWith, texts)) status = kNoMatch;
            } else {
                PrintChecksums(out, options, texts, file);
            }
            out.flush();
        } catch (const std::exception& error) {
            err << "tessmoor-cli: " << error.what() << "\n";
            status = kFailure;
        }
    }
    return status;
}

}  // namespace tessmoor
