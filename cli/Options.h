// What the user asked the console program to do.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessmoor {

enum class TAlgorithmChoice { All, MD5, SHA1, SHA256 };

struct TCliOptions {
    TAlgorithmChoice algorithm = TAlgorithmChoice::All;
    std::optional<std::string> compareWith;  // --compare CHECKSUM
    std::vector<std::string> files;          // "-" is standard input
    bool help = false;
    bool version = false;
};

// Thrown for a command line that makes no sense; the text says why.
class EUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Arguments without the program name.
TCliOptions ParseOptions(const std::vector<std::string>& arguments);

extern const char* const kUsageText;

}  // namespace tessmoor
