#include "platform/Arguments.h"

#include <stdexcept>
#include <windows.h>
#include <shellapi.h>

#include "platform/UnicodeWindows.h"

namespace tessmoor {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) return {argv, argv + argc};  // out of memory: the runtime's split is all there is

    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::optional<std::string> argument = ExactUtf8FromWide(wide[i]);
        if (!argument) {
            ::LocalFree(wide);
            throw std::runtime_error("Argument " + std::to_string(i) + " is not valid Unicode text");
        }
        arguments.push_back(std::move(*argument));
    }
    ::LocalFree(wide);
    return arguments;
}

}  // namespace tessmoor
