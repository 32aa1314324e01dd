#pragma once
#include <optional>

#include "app/settings/CExtractOptionSetting.h"
#include "app/shell/CExtractFrontEnd.h"
#include "app/shell/CExtractRequest.h"
#include "library/engine/ExtractorProtocol.h"

namespace VRAX::PortableTivorn {

// The one place where the settings' folder and overwrite options, the engine's modes and the
// answers to the question about an existing file are translated into each other.
class CExtractPolicy {
public:
    static _VRAXV3_EXTRACTOR_FOLDER_MODE FolderMode(const CExtractOptionSetting& options);
    static _VRAXV3_EXTRACTOR_OVERWRITE_MODE OverwriteMode(const CExtractOptionSetting& options);
    // The options that give the mode; the other options are kept.
    static void SetFolderMode(CExtractOptionSetting& options, _VRAXV3_EXTRACTOR_FOLDER_MODE mode);
    static void SetOverwriteMode(CExtractOptionSetting& options,
                                 _VRAXV3_EXTRACTOR_OVERWRITE_MODE mode);
    // A request's rule for existing files on top of the options. Keeping every file asks about
    // each (older ones too); the driver then answers no itself. Asking keeps the options' rule
    // for older files when they ask at all.
    static void ApplyExisting(CExtractOptionSetting& options, EXTRACT_EXISTING rule);
    // The engine's response to an answer; none for cancel, which stops the extraction instead.
    static std::optional<_VRAXV3_EXTRACTOR_UPDATE_RESPONSE>
    Response(EXTRACT_OVERWRITE_ANSWER answer);
};

} // namespace VRAX::PortableTivorn
