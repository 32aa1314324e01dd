#include "app/cli/CInfoCommand.h"

#include "app/cli/CTerminal.h"
#include "app/shell/CContainerInfo.h"
#include "app/shell/CVRAXPortableTivornErrorMessageManager.h"
#include "app/utility/HostPath.h"
#include "library/utility/StringConvert.h"

namespace VRAX::Cli {

using namespace PortableTivorn;

int RunInfoCommand(const std::vector<std::string>& files, CRunOutput& output) {
    CVRAXPortableTivornErrorMessageManager messages;
    int result = 0;
    for (const auto& file : files) {
        const std::wstring value = VRAXLibV3::utility::FromUtf8(file);
        int error = 0;
        const auto path = ResolveHostPath(value, error);
        CContainerInfo info;
        if (!path) {
            output.Message(CRunOutput::MessageOf(
                messages.SystemError(static_cast<std::uint32_t>(error), value), value, nullptr));
            result = 1;
        } else if (auto failure = ReadContainerInfo(*path, info)) {
            output.Message(CRunOutput::MessageOf(messages.CommandLine(failure), value, nullptr));
            result = 1;
        } else {
            // The path escaped as a name (a line break in it must not forge a line), the
            // information text with its line breaks kept.
            CTerminal::Print(stdout, CTerminal::EscapeName(*path) +
                                         CTerminal::EscapeText(FormatContainerInfo({}, info)));
        }
    }
    return result;
}

} // namespace VRAX::Cli
