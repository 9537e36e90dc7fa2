#include "cli/Output.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string_view>

#include "digest/DigestText.h"
#include "platform/File.h"

namespace tessmoor {

namespace {

// A name holding one of these would break the line format. On Windows the backslash separates
// folders and no name holds a line end, so names are written as they are.
bool NeedsEscaping(std::string_view file) {
#ifdef _WIN32
    static_cast<void>(file);
    return false;
#else
    return file.find_first_of("\\\n\r") != std::string_view::npos;
#endif
}

// Backslashes, line feeds and carriage returns as \\, \n and \r, each part handed to `put`.
template <class TPut>
void PutEscaped(std::string_view file, TPut&& put) {
    for (std::size_t run = 0, i = 0; i <= file.size(); ++i) {
        if (i < file.size() && file[i] != '\\' && file[i] != '\n' && file[i] != '\r') continue;
        put(file.substr(run, i - run));
        if (i == file.size()) break;
        put(file[i] == '\\' ? "\\\\" : file[i] == '\n' ? "\\n" : "\\r");
        run = i + 1;
    }
}

std::string Escaped(std::string_view file) {
    std::string result;
    PutEscaped(file, [&result](std::string_view part) { result += part; });
    return result;
}

bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// One control character inside $'...'.
std::string ControlEscape(char c) {
    switch (c) {
    case '\a': return "\\a";
    case '\b': return "\\b";
    case '\t': return "\\t";
    case '\n': return "\\n";
    case '\v': return "\\v";
    case '\f': return "\\f";
    case '\r': return "\\r";
    default: break;
    }
    const auto byte = static_cast<unsigned char>(c);
    return {'\\', static_cast<char>('0' + (byte >> 6)), static_cast<char>('0' + ((byte >> 3) & 7)),
            static_cast<char>('0' + (byte & 7))};
}

// Runs of ordinary characters in single quotes, runs of control characters in $'...', each part
// handed to `put`.
template <class TPut>
void PutShellQuoted(std::string_view text, TPut&& put) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsControl(text[i])) {
            put("$'");
            for (; i < text.size() && IsControl(text[i]); ++i) put(ControlEscape(text[i]));
        } else {
            put("'");
            for (std::size_t run = i;; ++i) {
                if (i < text.size() && !IsControl(text[i]) && text[i] != '\'') continue;
                put(text.substr(run, i - run));
                if (i == text.size() || text[i] != '\'') break;
                put("'\\''");
                run = i + 1;
            }
        }
        put("'");
    }
}

template <class TPut>
void PutMessageName(std::string_view file, TPut&& put) {
    if (std::any_of(file.begin(), file.end(), IsControl)) return PutShellQuoted(file, put);
    put("\"");
    put(file);
    put("\"");
}

template <class TPut>
void PutVerdictLine(std::string_view file, std::string_view verdict, TPut&& put) {
    // Like coreutils, a backslash alone leaves a verdict's name as it is: a verdict is read by
    // people, not parsed again. Unlike coreutils, a carriage return is escaped too.
    if (NeedsEscaping(file) && file.find_first_of("\n\r") != std::string_view::npos) {
        put("\\");
        PutEscaped(file, put);
    } else {
        put(file);
    }
    put(": ");
    put(verdict);
    put("\n");
}

// Characters that a copied checksum carries around its digits: ASCII white space, U+00A0 (no-break
// space), U+200B (zero-width space), U+FEFF (byte order mark), in UTF-8.
std::size_t WhiteSpaceAt(std::string_view text, std::size_t at) {
    constexpr std::string_view kWide[] = {"\xC2\xA0", "\xE2\x80\x8B", "\xEF\xBB\xBF"};
    if (std::string_view(" \t\n\v\f\r").find(text[at]) != std::string_view::npos) return 1;
    for (const std::string_view wide : kWide)
        if (text.substr(at, wide.size()) == wide) return wide.size();
    return 0;
}

}  // namespace

std::string TaggedLine(const std::string& tag, const std::string& checksum, const std::string& file) {
    if (NeedsEscaping(file)) return "\\" + tag + " (" + Escaped(file) + ") = " + checksum + "\n";
    return tag + " (" + file + ") = " + checksum + "\n";
}

std::string PlainLine(const std::string& checksum, const std::string& file) {
    if (NeedsEscaping(file)) return "\\" + checksum + "  " + Escaped(file) + "\n";
    return checksum + "  " + file + "\n";
}

std::string ComparisonLine(const std::string& tag, const std::string& file, const std::string& verdict) {
    if (NeedsEscaping(file)) return "\\" + tag + " (" + Escaped(file) + "): " + verdict + "\n";
    return tag + " (" + file + "): " + verdict + "\n";
}

std::string VerdictLine(std::string_view file, std::string_view verdict) {
    std::string line;
    PutVerdictLine(file, verdict, [&line](std::string_view part) { line += part; });
    return line;
}

void WriteVerdictLine(std::ostream& out, std::string_view file, std::string_view verdict) {
    PutVerdictLine(file, verdict, [&out](std::string_view part) { out << part; });
}

std::string MessageName(std::string_view file) {
    std::string name;
    PutMessageName(file, [&name](std::string_view part) { name += part; });
    return name;
}

void WriteMessageName(std::ostream& out, std::string_view file) {
    PutMessageName(file, [&out](std::string_view part) { out << part; });
}

std::string MessageOf(const std::exception& error) {
    if (const auto* inOut = dynamic_cast<const EInOutError*>(&error); inOut && inOut->HasParts()) {
        const char* action = inOut->Action() == TFileAction::Open ? "Unable to open file " : "Unable to read file ";
        return action + MessageName(inOut->Path()) + ": " + inOut->Reason();
    }
    return error.what();
}

std::string FailureText(std::string_view file, const std::exception& error) {
    if (const auto* inOut = dynamic_cast<const EInOutError*>(&error); inOut && inOut->HasParts())
        return MessageOf(error);
    return "Unable to read file " + MessageName(file) + ": " + error.what();
}

const char* TagOf(TAlgorithm algorithm) {
    switch (algorithm) {
    case TAlgorithm::MD5: return "MD5";
    case TAlgorithm::SHA1: return "SHA1";
    case TAlgorithm::SHA256: return "SHA256";
    }
    return "";
}

std::optional<TAlgorithm> AlgorithmOfLength(std::size_t digits) {
    switch (digits) {
    case 32: return TAlgorithm::MD5;
    case 40: return TAlgorithm::SHA1;
    case 64: return TAlgorithm::SHA256;
    default: return std::nullopt;
    }
}

std::string ChecksumText(const TChecksums& sums, TAlgorithm algorithm) {
    switch (algorithm) {
    case TAlgorithm::MD5: return DigestTextMD5(sums.md5);
    case TAlgorithm::SHA1: return DigestTextSHA1(sums.sha1);
    case TAlgorithm::SHA256: return DigestTextSHA256(sums.sha256);
    }
    return "";
}

std::optional<std::string> PastedChecksum(const std::string& text) {
    std::string result;
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t skip = WhiteSpaceAt(text, at)) {
            at += skip;
            continue;
        }
        const char c = text[at++];
        if (c >= 'A' && c <= 'F')
            result += static_cast<char>(c - 'A' + 'a');
        else if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))
            result += c;
        else
            return std::nullopt;
    }
    if (!AlgorithmOfLength(result.size())) return std::nullopt;
    return result;
}

}  // namespace tessmoor
