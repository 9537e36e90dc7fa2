#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Run.h"
#include "platform/Arguments.h"
#include "platform/DescriptorOutput.h"
#include "platform/StandardStreams.h"
#include "platform/Terminal.h"

int main(int argc, char** argv) {
    tessmoor::SecureStandardStreams();  // before anything can open a file or start a thread
    tessmoor::PrepareConsole();
    // Standard error is buffered too and flushed after each message: one write per message.
    tessmoor::TDescriptorOutput standardError(2);
    std::ostream err(&standardError);
    std::vector<tessmoor::TProgramArgument> arguments;
    try {
        arguments = tessmoor::ExpandedArguments(argc, argv);
    } catch (const std::bad_alloc&) {
        err << "tessmoor-cli: Out of memory\n" << std::flush;
        return 2;
    } catch (const std::exception& error) {
        err << "tessmoor-cli: " << error.what() << "\n" << std::flush;
        return 2;
    }
    if (!arguments.empty()) arguments.erase(arguments.begin());  // the program's own name
    tessmoor::TDescriptorOutput standardOutput;
    std::ostream out(&standardOutput);
    const int status = tessmoor::RunCli(arguments, out, err, tessmoor::StandardErrorIsTerminal());
    if (standardOutput.Failed()) return status;  // reported already
    // Closing can report what writing did not, on a network file system.
    if (!standardOutput.Close()) {
        err << "tessmoor-cli: write error: " << standardOutput.Failure() << "\n" << std::flush;
        return 2;
    }
    return status;
}
