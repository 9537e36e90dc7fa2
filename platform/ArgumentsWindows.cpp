#include "platform/Arguments.h"

#include <stdexcept>
#include <windows.h>

#include "platform/CommandLineWindows.h"
#include "platform/UnicodeWindows.h"

namespace tessmoor {

std::vector<std::string> ProgramArguments(int, char**) {
    std::vector<std::string> arguments;
    const std::vector<TCommandLineArgument> split = SplitCommandLine(::GetCommandLineW());
    for (std::size_t i = 0; i < split.size(); ++i) {
        std::vector<std::wstring> expanded;
        if (i > 0 && split[i].pattern) expanded = ExpandPattern(split[i].text);
        if (expanded.empty()) expanded.push_back(split[i].text);
        for (const std::wstring& text : expanded) {
            std::optional<std::string> argument = ExactUtf8FromWide(text);
            if (!argument) throw std::runtime_error("Argument " + std::to_string(i) + " is not valid Unicode text");
            arguments.push_back(std::move(*argument));
        }
    }
    return arguments;
}

}  // namespace tessmoor
