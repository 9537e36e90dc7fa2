#include "platform/File.h"

#include <windows.h>

#include "platform/UnicodeWindows.h"

namespace tessmoor {

std::string ProgramDirectory() {
    // The module file name may be longer than MAX_PATH (a long-path-aware program started from a
    // deep folder): grow the buffer until the name fits.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        if (length < name.size()) {
            name.resize(length);
            break;
        }
        if (name.size() >= 0x10000) return {};  // beyond any path the system allows
        name.resize(name.size() * 2);
    }
    // npos + 1 is 0: a name without any separator gives the empty text.
    name.resize(name.find_last_of(L"\\/:") + 1);
    return Utf8FromWide(name);
}

}  // namespace tessmoor
