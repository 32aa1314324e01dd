/*
 * Loads the settings at start-up. On an unreadable file or one of unknown version it asks once
 * whether to discard it; Yes runs LoadSetting(1), which resets the settings and deletes the file.
 * For example, CORE_E_SETTING_VERSION, then Yes, then true once LoadSetting(1) succeeds.
 */
#include "app/core/SettingStartUp.h"

#include "app/settings/CException.h"
#include "app/utility/StringTable.h"

namespace VRAX::PortableTivorn {

bool LoadSettingOnStartUp(ICore& core, ISettingDiscardQuestion& question) {
    int discard = 0;
    for (;;) {
        try {
            core.LoadSetting(discard);
            return true;
        } catch (const CException& e) {
            const std::uint32_t code = e.GetCode();
            // Any other code, or a failure of the discarding run itself, ends start-up without
            // asking.
            if ((code != CORE_E_SETTING_READ && code != CORE_E_SETTING_VERSION) || discard == 1) {
                return false; // no second question
            }
            const unsigned text = code == CORE_E_SETTING_READ ? IDS_SETTINGS_UNREADABLE
                                                              : IDS_SETTINGS_UNKNOWN_VERSION;
            if (!question.AskDiscardSetting(code, LoadString(text))) {
                return false;
            }
            discard = 1;
        } catch (...) {
            return false;
        }
    }
}

} // namespace VRAX::PortableTivorn
