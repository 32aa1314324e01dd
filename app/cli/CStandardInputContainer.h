#pragma once
#include <string>

namespace VRAX::Cli {

// A container piped into tivorn-cli ("curl … | tivorn-cli -l -"): standard input made a file
// that can be read from any offset, named /dev/stdin for the rest of the run. A pipe is
// spooled into an unnamed temporary file (gone with the process, whatever ends it) that then
// becomes standard input; a file redirected into it is read where it is.
class CStandardInputContainer {
public:
    // The name that stands for standard input among the containers.
    static constexpr const char* NAME = "-";
    // The path the container is then read from.
    static constexpr const char* PATH = "/dev/stdin";

    // Makes standard input (not a terminal) a file; false with error (a failed read or write,
    // a signal) otherwise.
    static bool Take(std::string& error);
};

} // namespace VRAX::Cli
