/*
 * Builds the argument list from the process's own wide command line, ignoring argc and argv. The
 * line is split, arguments marked as patterns are expanded, and the results are converted to
 * UTF-8. ProgramArguments takes the same path and keeps only the texts, so it expands and throws
 * alike.
 */
#include "platform/Arguments.h"

#include <stdexcept>
#include <windows.h>

#include "platform/CommandLineWindows.h"
#include "platform/File.h"
#include "platform/UnicodeWindows.h"

namespace tessmoor {

namespace {

// `index` is the position before expansion, with the program's name as 0.
std::string Utf8Argument(const std::wstring& text, std::size_t index) {
    std::optional<std::string> argument = ExactUtf8FromWide(text);
    if (!argument) throw std::runtime_error("Argument " + std::to_string(index) + " is not valid Unicode text");
    return std::move(*argument);
}

}  // namespace

std::vector<TProgramArgument> ExpandedArguments(int, char**) {
    std::vector<TProgramArgument> arguments;
    const std::vector<TCommandLineArgument> split = SplitCommandLine(::GetCommandLineW());
    for (std::size_t i = 0; i < split.size(); ++i) {
        // The program's name is never expanded. A pattern without matches yields an empty list and
        // so is passed on as typed.
        const std::vector<std::wstring> matched = i > 0 && split[i].pattern ? ExpandPattern(split[i].text)
                                                                            : std::vector<std::wstring>();
        if (matched.empty()) arguments.push_back({Utf8Argument(split[i].text, i), std::nullopt});
        for (const std::wstring& name : matched) {
            std::string text = Utf8Argument(name, i);
            // The system's usual reading would take "dot.txt." for "dot.txt" and "-" for
            // standard input: a name that the folder holds is opened as exactly that name.
            std::string literal = LiteralPath(text);
            if (!literal.starts_with(R"(\\)"))
                throw std::runtime_error("The current folder's name is not valid Unicode text");
            // `literal` was made from `text` above, so moving `text` away is possible only now.
            arguments.push_back({std::move(text), std::move(literal)});
        }
    }
    return arguments;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    std::vector<std::string> texts;
    for (TProgramArgument& argument : ExpandedArguments(argc, argv)) texts.push_back(std::move(argument.text));
    return texts;
}

}  // namespace tessmoor
