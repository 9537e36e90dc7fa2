/*
 * Reads a folder's entries one by one until a name fails IsUtf8.
 */
#include <dirent.h>

#include "platform/FolderNames.h"
#include "platform/Utf8.h"

namespace tessmoor {

bool HoldsNamesThatAreNotUtf8(const std::string& folder) {
    DIR* entries = ::opendir(folder.c_str());
    if (entries == nullptr) return false;
    bool found = false;
    while (const dirent* entry = ::readdir(entries)) {
        if (!IsUtf8(entry->d_name)) {
            found = true;
            // One such name settles the answer; leaving only the loop lets closedir still run.
            break;
        }
    }
    ::closedir(entries);
    return found;
}

}  // namespace tessmoor
