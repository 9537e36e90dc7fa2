#include "cli/Output.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string_view>

#include "digest/DigestText.h"
#include "platform/File.h"
#include "platform/Utf8.h"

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

// One character of a name as a terminal would take it, or one byte that is not UTF-8 text.
struct TUnit {
    std::size_t bytes;
    // It could drive a terminal or hide what follows: a C0 control, DEL, a C1 control, or a byte
    // that is not text (a raw 0x9B is CSI to a terminal of 8-bit controls).
    bool control;
};

TUnit UnitAt(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) return {1, byte < 0x20 || byte == 0x7F};
    const std::optional<TUtf8Character> character = Utf8CharacterAt(text.substr(at));
    if (!character) return {1, true};
    return {character->bytes, character->code <= 0x9F};
}

// A name that is shown shell-quoted: it holds a control character or bytes that are not text,
// or, where it separates no folders, a backslash, so that no two names look alike.
bool NeedsQuoting(std::string_view file) {
    for (std::size_t at = 0; at < file.size();) {
        const TUnit unit = UnitAt(file, at);
#ifndef _WIN32
        if (file[at] == '\\') return true;
#endif
        if (unit.control) return true;
        at += unit.bytes;
    }
    return false;
}

// One byte of a control character inside $'...'.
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

// The shell's quoted form that coreutils shows such names in: single quotes around the text, a
// single quote as '\'', and runs of control characters and other bytes in $'...' between them,
// as in 'a'$'\n''b'. Each part is handed to `put`.
template <class TPut>
void PutShellQuoted(std::string_view text, TPut&& put) {
    put("'");
    bool escaping = false;  // within $'...'
    std::size_t run = 0;    // start of the plain text not yet put
    for (std::size_t at = 0; at < text.size();) {
        const TUnit unit = UnitAt(text, at);
        if (!unit.control && text[at] != '\'') {
            if (escaping) put("''");
            escaping = false;
            at += unit.bytes;
            continue;
        }
        put(text.substr(run, at - run));
        if (unit.control) {
            if (!escaping) put("'$'");
            escaping = true;
            for (std::size_t k = 0; k < unit.bytes; ++k) put(ControlEscape(text[at + k]));
        } else {
            if (escaping) put("''");
            escaping = false;
            put("'\\''");
        }
        at += unit.bytes;
        run = at;
    }
    put(text.substr(run));
    put("'");
}

template <class TPut>
void PutMessageName(std::string_view file, TPut&& put) {
    if (NeedsQuoting(file)) return PutShellQuoted(file, put);
    put("\"");
    put(file);
    put("\"");
}

template <class TPut>
void PutVerdictName(std::string_view file, TPut&& put) {
    if (NeedsQuoting(file))
        PutShellQuoted(file, put);
    else
        put(file);
}

template <class TPut>
void PutVerdictLine(std::string_view file, std::string_view verdict, TPut&& put) {
    PutVerdictName(file, put);
    put(": ");
    put(verdict);
    put("\n");
}

// Characters that a copied checksum carries around and between its digits: every character that
// Unicode calls white space (also the no-break, narrow, ideographic and other wide spaces, NEL and
// the line and paragraph separators), and the invisible ones of the same use: zero-width spaces
// and joiners, the word joiner and the byte order mark. Returns their length in bytes at `at`.
std::size_t WhiteSpaceAt(std::string_view text, std::size_t at) {
    const std::optional<TUtf8Character> character = Utf8CharacterAt(text.substr(at));
    if (!character) return 0;
    const char32_t c = character->code;
    const bool blank = (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
                       c == 0x180E || (c >= 0x2000 && c <= 0x200D) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
                       c == 0x205F || c == 0x2060 || c == 0x3000 || c == 0xFEFF;
    return blank ? character->bytes : 0;
}

}  // namespace

std::string TaggedLine(const std::string& tag, const std::string& checksum, const std::string& file,
                       TListForm form) {
    if (!form.zero && NeedsEscaping(file)) return "\\" + tag + " (" + Escaped(file) + ") = " + checksum + "\n";
    return tag + " (" + file + ") = " + checksum + (form.zero ? '\0' : '\n');
}

std::string PlainLine(const std::string& checksum, const std::string& file, TListForm form) {
    const char* const mode = form.binary ? " *" : "  ";
    if (!form.zero && NeedsEscaping(file)) return "\\" + checksum + mode + Escaped(file) + "\n";
    return checksum + mode + file + (form.zero ? '\0' : '\n');
}

std::string ComparisonLine(const std::string& tag, const std::string& file, const std::string& verdict) {
    std::string line = tag + " (";
    PutVerdictName(file, [&line](std::string_view part) { line += part; });
    return line + "): " + verdict + "\n";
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
