#include "platform/UserConfigDirectory.h"

#include <cerrno>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace tessmoor {

namespace {

// The home folder from the user database; HOME and XDG_CONFIG_HOME are not consulted, since the
// program reads no environment variables.
std::string HomeDirectory() {
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        const int error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || found == nullptr || found->pw_dir == nullptr) return {};
        return found->pw_dir;
    }
}

}  // namespace

std::string UserConfigDirectory() {
    std::string home = HomeDirectory();
    // A relative entry would make the lookup depend on the current folder.
    if (home.empty() || home.front() != '/') return {};
    while (!home.empty() && home.back() == '/') home.pop_back();  // "/" stays a root, not "//"
    return home + "/.config/Tessmoor/";
}

}  // namespace tessmoor
