// The console or terminal that the console program writes its progress line to.
#pragma once

#include <optional>

namespace tessmoor {

// Sets the console up before anything is read or printed. On Windows: standard input and output
// carry bytes unchanged (a piped file is hashed exactly, lines end in "\n" as on other systems),
// a console shows the UTF-8 output as such, and takes escape sequences where it can; the code
// page and the console's mode are given back at exit and on Ctrl+C or Ctrl+Break, since they
// belong to the console window, which outlives the program. Elsewhere nothing to do.
void PrepareConsole();

// True when standard error goes to a terminal, where a progress line can be redrawn in place.
bool StandardErrorIsTerminal();

// The width of the terminal on standard error in columns (Windows: of the console's screen
// buffer); 80 when it does not say.
unsigned StandardErrorColumns();

// True when the terminal on standard error takes escape sequences such as "\033[K". POSIX: TERM
// is set and not "dumb". Windows: the console's virtual terminal mode could be turned on.
bool StandardErrorTakesEscapes();

// The columns that the system's own tables give the character `code` on a terminal: POSIX's
// wcwidth, asked in the C library's UTF-8 locale whatever the user's locale is (the program
// writes UTF-8). Nothing where the system has no such tables (Windows) or calls the character
// unprintable.
std::optional<unsigned> SystemColumns(char32_t code);

// Called whenever the progress line changes: `columns` columns of it are on the screen now (0:
// none), and two more are free for the terminal's echo of "^C". An interrupt (Ctrl+C, SIGTERM)
// erases them before the program ends, with or without `escapes`.
void ShowingProgress(unsigned columns, bool escapes);

}  // namespace tessmoor
