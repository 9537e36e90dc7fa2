// A second reading of the interface text file format, kept deliberately unlike the reader: it
// holds nothing between calls and answers each lookup by walking the raw bytes once. The fuzzer
// compares every answer of the reader with it.
#pragma once

#include <string>
#include <string_view>

namespace tessmoor::fuzz {

std::string ModelReadText(std::string_view bytes, std::string_view section, std::string_view key,
                          std::string_view defaultValue);

}  // namespace tessmoor::fuzz
