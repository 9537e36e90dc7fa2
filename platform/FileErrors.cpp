/*
 * Both messages quote the path exactly as given, without escaping quotes or line breaks in it.
 */
#include "platform/File.h"

namespace tessmoor {

std::string OpenErrorText(const std::string& path, const std::string& reason) {
    return "Unable to open file \"" + path + "\": " + reason;
}

std::string ReadErrorText(const std::string& path, const std::string& reason) {
    return "Unable to read file \"" + path + "\": " + reason;
}

}  // namespace tessmoor
