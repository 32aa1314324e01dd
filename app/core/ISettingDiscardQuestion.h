#pragma once
#include <cstdint>
#include <string>

namespace VRAX::PortableTivorn {

// Asks the user, at start-up, whether settings that cannot be used may be thrown away. Each
// front end answers it its own way (message box, terminal prompt, script in tests).
class ISettingDiscardQuestion {
public:
    virtual ~ISettingDiscardQuestion() = default;

    // A Yes/No question with a warning icon and No as the default. code is the settings
    // failure (CORE_E_SETTING_READ or CORE_E_SETTING_VERSION), text the question to show.
    // True for Yes.
    virtual bool AskDiscardSetting(std::uint32_t code, const std::wstring& text) = 0;
};

} // namespace VRAX::PortableTivorn
