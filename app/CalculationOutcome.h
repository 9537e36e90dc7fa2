// What a calculation of the window ends with: the three checksum texts, or why there are none.
#pragma once

#include <QString>
#include <optional>

#include "platform/File.h"

namespace tessmoor {

// The three checksum texts of one file; all empty: no checksums.
struct TChecksumTexts {
    QString md5;
    QString sha1;
    QString sha256;
};

// Why a calculation gave no checksums. A file error carries its parts, so that the window words
// the first line in its own language and names the path as it shows it; any other failure has
// its message only.
struct TCalculationFailure {
    std::optional<TFileAction> action;  // nothing: not a file error
    QString reason;                     // the system's words, for a file error
    QString message;                    // the whole message, in English
    bool namesNoFile = false;           // an open that failed because no file has the name
    bool brokenLink = false;            // ... because the name is a symbolic link to nothing
};

}  // namespace tessmoor
