#include "cli/Console.h"

#include "platform/DescriptorOutput.h"

namespace tessmoor {

void TConsole::Print(std::string_view text) {
    out_ << text;
    ThrowIfFailed();
}

void TConsole::Flush() {
    out_.flush();
    ThrowIfFailed();
}

void TConsole::Message(std::string_view text) {
    Flush();
    err_ << "tessmoor-cli: " << text << "\n" << std::flush;
}

void TConsole::ThrowIfFailed() {
    if (out_) return;
    // Standard output keeps the system's reason; another stream has none to give.
    if (const auto* output = dynamic_cast<const TDescriptorOutput*>(out_.rdbuf()); output && output->Failed())
        throw EWriteError(output->Failure());
    throw EWriteError("Input/output error");
}

}  // namespace tessmoor
