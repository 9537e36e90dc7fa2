// What a folder holds, as far as a program that shows names as text needs to know.
#pragma once

#include <string>

namespace tessmoor {

// True when the folder holds an entry whose name is not UTF-8 text, which cannot be shown as text
// as it stands (Qt's file dialog leaves such names out). Never on Windows, whose names are UTF-16;
// false for a folder that cannot be read.
bool HoldsNamesThatAreNotUtf8(const std::string& folder);

}  // namespace tessmoor
