#pragma once
#include <string>
#include <vector>

#include "app/cli/CRunOutput.h"

namespace VRAX::Cli {

// tivorn-cli --info FILE...: each container's key kinds, multi-authentication combinations and
// information on stdout, a file that cannot be read as one message line on output. 0 when
// every file could be read, 1 otherwise.
int RunInfoCommand(const std::vector<std::string>& files, CRunOutput& output);

} // namespace VRAX::Cli
