#include "platform/File.h"

#include <climits>
#include <string>
#include <unistd.h>
#include <vector>

namespace tessmoor {

std::string ProgramDirectory() {
    // /proc/self/exe names the program file itself, whatever the current directory or argv[0].
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return {};
        if (static_cast<std::size_t>(length) < buffer.size()) {
            const std::string path(buffer.data(), static_cast<std::size_t>(length));
            // Only "/" separates on POSIX: ":" and "\" are ordinary file-name characters there.
            return path.substr(0, path.rfind('/') + 1);
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace tessmoor
