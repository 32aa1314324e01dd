/*
 * Checks that CExtractPolicy turns the four extract option switches into a folder mode and an
 * overwrite mode, and back again. It also covers the flat functions that map any 32-bit number to
 * a mode, and the conversion from the user's overwrite answer to an extractor response, where
 * cancelling produces no response at all.
 */
#include <gtest/gtest.h>

#include "app/shell/CExtractPolicy.h"

using namespace VRAX;
using namespace VRAX::PortableTivorn;

namespace {

// Each row: the settings' four options and the modes they mean; setting the modes back on
// options that start the other way round gives the same modes.
struct CPolicyCase {
    CExtractOptionSetting options;
    _VRAXV3_EXTRACTOR_FOLDER_MODE folder;
    _VRAXV3_EXTRACTOR_OVERWRITE_MODE overwrite;
};

// Each bool becomes a setting switch through SettingSwitchOf; the table passes 0 and 1, which
// convert to false and true.
CExtractOptionSetting Options(bool autoFolder, bool notDouble, bool ask, bool notNewer) {
    CExtractOptionSetting options;
    options.autoCreateFolder = SettingSwitchOf(autoFolder);
    options.notCreateDoubleFolder = SettingSwitchOf(notDouble);
    options.askOverwrite = SettingSwitchOf(ask);
    options.notAskOverwriteNewDate = SettingSwitchOf(notNewer);
    return options;
}

TEST(ExtractPolicy, SettingsAndModesMapBothWays) {
    // The second switch of each pair matters only when the first is on. That is why Options(0, 1,
    // 0, 1) gives the same modes as Options(0, 0, 0, 0).
    const CPolicyCase cases[] = {
        {Options(0, 0, 0, 0), VRAXV3_EXTRACTOR_FOLDER_DIRECT, VRAXV3_EXTRACTOR_OVERWRITE_REPLACE},
        {Options(0, 1, 0, 1), VRAXV3_EXTRACTOR_FOLDER_DIRECT, VRAXV3_EXTRACTOR_OVERWRITE_REPLACE},
        {Options(1, 0, 1, 0), VRAXV3_EXTRACTOR_FOLDER_SUBFOLDER, VRAXV3_EXTRACTOR_OVERWRITE_ASK},
        {Options(1, 1, 1, 1), VRAXV3_EXTRACTOR_FOLDER_SUBFOLDER_UNLESS_SINGLE,
         VRAXV3_EXTRACTOR_OVERWRITE_ASK_NEWER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.folder << "/" << c.overwrite);
        EXPECT_EQ(CExtractPolicy::FolderMode(c.options), c.folder);
        EXPECT_EQ(CExtractPolicy::OverwriteMode(c.options), c.overwrite);
        // Setting the modes back onto an all-off start and an all-on start must both give the same
        // modes. A setter that left a deciding switch at its old value would fail one of the two.
        for (const auto& start : {Options(0, 0, 0, 0), Options(1, 1, 1, 1)}) {
            CExtractOptionSetting back = start;
            CExtractPolicy::SetFolderMode(back, c.folder);
            CExtractPolicy::SetOverwriteMode(back, c.overwrite);
            EXPECT_EQ(CExtractPolicy::FolderMode(back), c.folder);
            EXPECT_EQ(CExtractPolicy::OverwriteMode(back), c.overwrite);
        }
    }
}

// The flat interface takes any number: other values than the enums' are the reset modes.
TEST(ExtractPolicy, FlatValuesOutsideTheEnumsAreTheResetModes) {
    // Numbers outside the enum fall back to REPLACE, and the table lists 2, 5 and 0xFFFFFFFF among
    // them.
    const std::pair<std::uint32_t, _VRAXV3_EXTRACTOR_OVERWRITE_MODE> overwrite[] = {
        {0, VRAXV3_EXTRACTOR_OVERWRITE_REPLACE},
        {1, VRAXV3_EXTRACTOR_OVERWRITE_ASK},
        {2, VRAXV3_EXTRACTOR_OVERWRITE_REPLACE},
        {3, VRAXV3_EXTRACTOR_OVERWRITE_ASK_NEWER},
        {4, VRAXV3_EXTRACTOR_OVERWRITE_KEEP},
        {5, VRAXV3_EXTRACTOR_OVERWRITE_REPLACE},
        {0xFFFFFFFF, VRAXV3_EXTRACTOR_OVERWRITE_REPLACE},
    };
    for (const auto& [value, mode] : overwrite) {
        EXPECT_EQ(OverwriteModeOf(value), mode) << value;
    }
    // For folders the fallback is DIRECT, for 1 as well as for 0x80000000.
    const std::pair<std::uint32_t, _VRAXV3_EXTRACTOR_FOLDER_MODE> folder[] = {
        {0, VRAXV3_EXTRACTOR_FOLDER_DIRECT},
        {1, VRAXV3_EXTRACTOR_FOLDER_DIRECT},
        {2, VRAXV3_EXTRACTOR_FOLDER_SUBFOLDER},
        {3, VRAXV3_EXTRACTOR_FOLDER_SUBFOLDER_UNLESS_SINGLE},
        {0x80000000, VRAXV3_EXTRACTOR_FOLDER_DIRECT},
    };
    for (const auto& [value, mode] : folder) {
        EXPECT_EQ(FolderModeOf(value), mode) << value;
    }
}

TEST(ExtractPolicy, AnswersBecomeResponsesAndCancelAnswersNothing) {
    const std::pair<EXTRACT_OVERWRITE_ANSWER, _VRAXV3_EXTRACTOR_UPDATE_RESPONSE> answers[] = {
        {EXTRACT_OVERWRITE_YES, VRAXV3_EXTRACTOR_UPDATE_RESPONSE_YES},
        {EXTRACT_OVERWRITE_YES_ALL, VRAXV3_EXTRACTOR_UPDATE_RESPONSE_YES_ALL},
        {EXTRACT_OVERWRITE_NO, VRAXV3_EXTRACTOR_UPDATE_RESPONSE_NO},
        {EXTRACT_OVERWRITE_NO_ALL, VRAXV3_EXTRACTOR_UPDATE_RESPONSE_NO_ALL},
    };
    for (const auto& [answer, response] : answers) {
        EXPECT_EQ(CExtractPolicy::Response(answer), response) << answer;
    }
    // Cancel has no response, and the result is an empty optional rather than one of the four
    // values.
    EXPECT_EQ(CExtractPolicy::Response(EXTRACT_OVERWRITE_CANCEL), std::nullopt);
}

} // namespace
