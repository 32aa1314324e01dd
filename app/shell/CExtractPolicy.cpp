#include "app/shell/CExtractPolicy.h"

namespace VRAX::PortableTivorn {

_VRAXV3_EXTRACTOR_FOLDER_MODE CExtractPolicy::FolderMode(const CExtractOptionSetting& options) {
    if (options.autoCreateFolder == SETTING_OFF) {
        return VRAXV3_EXTRACTOR_FOLDER_DIRECT;
    }
    return options.notCreateDoubleFolder == SETTING_OFF
               ? VRAXV3_EXTRACTOR_FOLDER_SUBFOLDER
               : VRAXV3_EXTRACTOR_FOLDER_SUBFOLDER_UNLESS_SINGLE;
}

_VRAXV3_EXTRACTOR_OVERWRITE_MODE
CExtractPolicy::OverwriteMode(const CExtractOptionSetting& options) {
    if (options.askOverwrite == SETTING_OFF) {
        return VRAXV3_EXTRACTOR_OVERWRITE_REPLACE;
    }
    return options.notAskOverwriteNewDate == SETTING_OFF ? VRAXV3_EXTRACTOR_OVERWRITE_ASK
                                                         : VRAXV3_EXTRACTOR_OVERWRITE_ASK_NEWER;
}

void CExtractPolicy::SetFolderMode(CExtractOptionSetting& options,
                                   _VRAXV3_EXTRACTOR_FOLDER_MODE mode) {
    switch (mode) {
    case VRAXV3_EXTRACTOR_FOLDER_SUBFOLDER:
        options.autoCreateFolder = SETTING_ON;
        options.notCreateDoubleFolder = SETTING_OFF;
        break;
    case VRAXV3_EXTRACTOR_FOLDER_SUBFOLDER_UNLESS_SINGLE:
        options.autoCreateFolder = SETTING_ON;
        options.notCreateDoubleFolder = SETTING_ON;
        break;
    case VRAXV3_EXTRACTOR_FOLDER_DIRECT:
        // The double-folder option keeps its value for later.
        options.autoCreateFolder = SETTING_OFF;
        break;
    }
}

void CExtractPolicy::SetOverwriteMode(CExtractOptionSetting& options,
                                      _VRAXV3_EXTRACTOR_OVERWRITE_MODE mode) {
    switch (mode) {
    case VRAXV3_EXTRACTOR_OVERWRITE_ASK:
        options.askOverwrite = SETTING_ON;
        options.notAskOverwriteNewDate = SETTING_OFF;
        break;
    case VRAXV3_EXTRACTOR_OVERWRITE_ASK_NEWER:
        options.askOverwrite = SETTING_ON;
        options.notAskOverwriteNewDate = SETTING_ON;
        break;
    case VRAXV3_EXTRACTOR_OVERWRITE_REPLACE:
        // The newer-only option keeps its value for later.
        options.askOverwrite = SETTING_OFF;
        break;
    case VRAXV3_EXTRACTOR_OVERWRITE_KEEP:
        break; // no setting keeps every file: a run's rule only
    }
}

std::optional<_VRAXV3_EXTRACTOR_UPDATE_RESPONSE>
CExtractPolicy::Response(EXTRACT_OVERWRITE_ANSWER answer) {
    switch (answer) {
    case EXTRACT_OVERWRITE_YES:
        return VRAXV3_EXTRACTOR_UPDATE_RESPONSE_YES;
    case EXTRACT_OVERWRITE_YES_ALL:
        return VRAXV3_EXTRACTOR_UPDATE_RESPONSE_YES_ALL;
    case EXTRACT_OVERWRITE_NO:
        return VRAXV3_EXTRACTOR_UPDATE_RESPONSE_NO;
    case EXTRACT_OVERWRITE_NO_ALL:
        return VRAXV3_EXTRACTOR_UPDATE_RESPONSE_NO_ALL;
    case EXTRACT_OVERWRITE_CANCEL:
        break;
    }
    return std::nullopt;
}

void CExtractPolicy::ApplyExisting(CExtractOptionSetting& options, EXTRACT_EXISTING rule) {
    switch (rule) {
    case EXTRACT_EXISTING_SETTINGS:
        break;
    case EXTRACT_EXISTING_REPLACE:
        SetOverwriteMode(options, VRAXV3_EXTRACTOR_OVERWRITE_REPLACE);
        break;
    case EXTRACT_EXISTING_KEEP:
        // The engine's keep mode (CVRAXPortableTivornExtractParam::keepExisting); the
        // settings' options stay as they are.
        break;
    case EXTRACT_EXISTING_ASK:
        // Asking turned on again: the newer-only option keeps the value it had.
        options.askOverwrite = SETTING_ON;
        break;
    }
}

} // namespace VRAX::PortableTivorn
