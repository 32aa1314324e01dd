#pragma once
#include "app/settings/SettingSwitch.h"

namespace VRAX {

// The folder-creation and overwrite rules of an extraction, as the settings keep them. Each is
// a switch of its own, so a rule that only matters with another one on keeps its value while
// that one is off. CExtractPolicy turns them into the engine's modes.
class CExtractOptionSetting {
public:
    virtual ~CExtractOptionSetting() = default;

    SETTING_SWITCH autoCreateFolder = SETTING_ON;
    SETTING_SWITCH notCreateDoubleFolder = SETTING_ON; // only meaningful with autoCreateFolder
    SETTING_SWITCH askOverwrite = SETTING_ON;
    SETTING_SWITCH notAskOverwriteNewDate = SETTING_OFF; // only meaningful with askOverwrite
};

} // namespace VRAX
