/*
 * Results go to one stream and messages to the other, and both kinds of message flush the results
 * first, so the two keep their order where they share a terminal. After each write or flush of
 * results the stream's state is tested, and a failure leaves as an exception.
 */
#include "cli/Console.h"

#include "cli/Output.h"
#include "platform/DescriptorOutput.h"

namespace tessmoor {

void TConsole::Print(std::string_view text) {
    out_ << text;
    ThrowIfFailed();
}

void TConsole::PrintVerdict(std::string_view file, std::string_view verdict) {
    WriteVerdictLine(out_, file, verdict);
    ThrowIfFailed();
}

void TConsole::Flush() {
    out_.flush();
    ThrowIfFailed();
}

void TConsole::Message(std::string_view text) {
    Flush();
    err_ << "tessmoor-cli: " << text << '\n' << std::flush;
}

void TConsole::Message(std::string_view before, std::string_view file, std::string_view after) {
    Flush();
    err_ << "tessmoor-cli: " << before;
    WriteMessageName(err_, file);
    err_ << after << '\n' << std::flush;
}

// Nothing here allocates: the stream's buffer is there already.
void TConsole::OutOfMemory(std::string_view doing, std::string_view file) {
    // When this flush fails, EWriteError leaves here instead of ERunEnded, and the out-of-memory
    // message is not written.
    Flush();
    err_ << "tessmoor-cli: Out of memory while " << doing << ' ';
    WriteMessageName(err_, file);
    err_ << '\n' << std::flush;
    throw ERunEnded();
}

void TConsole::ThrowIfFailed() {
    if (out_) return;
    // Standard output keeps the system's reason; another stream has none to give.
    if (const auto* output = dynamic_cast<const TDescriptorOutput*>(out_.rdbuf()); output && output->Failed())
        throw EWriteError(output->Failure());
    // Reached for another kind of stream buffer, or when the descriptor's own buffer recorded no
    // failure.
    throw EWriteError("Input/output error");
}

}  // namespace tessmoor
