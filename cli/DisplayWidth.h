// How many terminal columns UTF-8 text takes, for lines that must keep to one row.
#pragma once

#include <cstddef>
#include <string_view>

namespace tessmoor {

// Columns of `text` on a terminal, as the system's own tables give them where it has them
// (SystemColumns): two for East Asian wide and full-width characters and emoji, none for
// combining marks and zero-width characters, one for any other character and for each byte that
// is not UTF-8 (shown as a replacement character). Without the system's tables (Windows), or for
// a character they call unprintable, a table of the program's own counts, which never gives fewer
// columns than the C library's: where a terminal may differ, text measured here takes no more room.
std::size_t DisplayWidth(std::string_view text);

// The longest start of `text` that takes at most `columns` columns, cut between characters.
std::string_view LeadingColumns(std::string_view text, std::size_t columns);
// The longest end of `text` that takes at most `columns` columns, cut between characters.
std::string_view TrailingColumns(std::string_view text, std::size_t columns);

}  // namespace tessmoor
