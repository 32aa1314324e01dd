#pragma once
#include <string>
#include <vector>

#include "app/cli/CTerminalExtractDialogs.h"
#include "app/core/ICore.h"

namespace VRAX::Cli {

// tivorn-cli settings [NAME VALUE]: prints the settings, or changes one of the output location
// type, its path and the four options after the settings password (when one is set) was
// given. Returns the exit status.
int RunSettingsCommand(PortableTivorn::ICore& core, const std::vector<std::string>& arguments,
                       bool interactive);

} // namespace VRAX::Cli
