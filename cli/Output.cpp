#include "cli/Output.h"

#include <array>
#include <string_view>

#include "digest/DigestText.h"
#include "platform/File.h"

namespace tessmoor {

namespace {

// A name holding one of these would break the line format. On Windows the backslash separates
// folders and no name holds a line end, so names are written as they are.
bool NeedsEscaping(const std::string& file) {
#ifdef _WIN32
    static_cast<void>(file);
    return false;
#else
    return file.find_first_of("\\\n\r") != std::string::npos;
#endif
}

std::string Escaped(const std::string& file) {
    std::string result;
    for (const char c : file) {
        if (c == '\\')
            result += "\\\\";
        else if (c == '\n')
            result += "\\n";
        else if (c == '\r')
            result += "\\r";
        else
            result += c;
    }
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

// Runs of ordinary characters in single quotes, runs of control characters in $'...'.
std::string ShellQuoted(const std::string& text) {
    std::string result;
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsControl(text[i])) {
            result += "$'";
            for (; i < text.size() && IsControl(text[i]); ++i) result += ControlEscape(text[i]);
            result += "'";
        } else {
            result += "'";
            for (; i < text.size() && !IsControl(text[i]); ++i) result += text[i] == '\'' ? "'\\''" : std::string(1, text[i]);
            result += "'";
        }
    }
    return result;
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

// Like coreutils, a backslash alone leaves a verdict's name as it is: a verdict is read by people,
// not parsed again. Unlike coreutils, a carriage return is escaped too.
std::string VerdictLine(const std::string& file, const std::string& verdict) {
    if (NeedsEscaping(file) && file.find_first_of("\n\r") != std::string::npos) return "\\" + Escaped(file) + ": " + verdict + "\n";
    return file + ": " + verdict + "\n";
}

std::string MessageName(const std::string& file) {
    for (const char c : file)
        if (IsControl(c)) return ShellQuoted(file);
    return "\"" + file + "\"";
}

std::string MessageOf(const std::exception& error) {
    if (const auto* inOut = dynamic_cast<const EInOutError*>(&error); inOut && !inOut->Path().empty()) {
        const char* action = inOut->Action() == TFileAction::Open ? "Unable to open file " : "Unable to read file ";
        return action + MessageName(inOut->Path()) + ": " + inOut->Reason();
    }
    return error.what();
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
