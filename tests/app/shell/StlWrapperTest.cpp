/*
 * Tests the STL wrappers over the core library: opening and unlocking archives, extracting with an
 * event callback, hashing a key file, building a multi-authentication parameter, and ReadSized,
 * which reads outputs that report their size first. The fixture creates and initializes a core and
 * installs it with STL::SetCore before each test and removes it afterwards, so wrappers created in
 * a test reach that core. The ReadSized tests need no core and use plain TEST with fake outputs.
 * Wrapper failures arrive as thrown _VRAXV3_ERROR values, while the archive's last error stays
 * readable afterwards.
 */
#include <gtest/gtest.h>

#include "app/shell/CVRAXPortableTivornErrorMessageManager.h"
#include "app/stl/CArchiveFile.h"
#include "app/stl/CExtractor.h"
#include "app/stl/CFileHashGenerator.h"
#include "app/stl/WrapperOperations.h"

#include "library/utility/CObjectRelease.h"
#include "library/utility/StringConvert.h"
#include "tests/support/CContainerWriter.h"
#include <algorithm>
#include <filesystem>
#include <functional>

using namespace VRAXLibV3;
using namespace tivorn::test;

namespace {

// Installs a started core as the application's core for one test.
class StlWrapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        core.Reset(VRAXLibV3::VRAX::CreateCore());
        // A failed Initialize ends SetUp here, before the core is installed.
        ASSERT_EQ(core->Initialize(), VRAXV3_OK);
        STL::SetCore(core.Get());
    }
    // TearDown runs before the fixture's members are destroyed, so the installed pointer is
    // cleared while core still holds the object.
    void TearDown() override { STL::SetCore(nullptr); }

    utility::CObjectRelease<VRAXLibV3::VRAX::ICore*> core;
    CTempDir dir;
};

} // namespace

TEST_F(StlWrapperTest, ArchiveFileAnswersAndReadsItsErrors) {
    CContainerWriter writer = PasswordContainer();
    writer.information = L"読んでください";
    const auto path = utility::FromUtf8(dir.Write("a.qbox", writer.Build()));
    STL::CArchiveFile archive;
    archive.Create();
    archive.Open(path);
    EXPECT_TRUE(archive.CheckVersion());
    EXPECT_TRUE(archive.HasPasswordKey());
    EXPECT_EQ(archive.GetInformation(), L"読んでください");
    EXPECT_FALSE(archive.HasPublicKey());
    // A negative HasPublicKey still leaves VRAXV3_E_NO_PUBLICKEY as the last error, so the no can
    // be read as a code.
    EXPECT_EQ(archive.GetLastError().GetCode(), static_cast<std::uint32_t>(VRAXV3_E_NO_PUBLICKEY));
    EXPECT_TRUE(archive.GetMultiAuthKinds().empty());
    archive.Close();
}

TEST_F(StlWrapperTest, FailuresAreThrownAndBecomeMessages) {
    // Twenty-four 'x' bytes are not an archive, so Open throws, and the error manager turns the
    // last error into NOT_ARCHIVE with the path as its text.
    const auto path = utility::FromUtf8(dir.Write("n.qbox", Bytes(24, 'x')));
    STL::CArchiveFile archive;
    archive.Create();
    EXPECT_THROW(archive.Open(path), _VRAXV3_ERROR);
    const auto detail = ::VRAX::PortableTivorn::CVRAXPortableTivornErrorMessageManager::FromError(
        archive.GetLastError());
    ASSERT_TRUE(detail.has_value());
    EXPECT_EQ(detail->code, static_cast<std::uint32_t>(VRAXV3_E_NOT_ARCHIVE));
    EXPECT_EQ(detail->text, path);

    archive.Reset();
    STL::SetCore(nullptr);
    EXPECT_THROW(archive.Create(), _VRAXV3_ERROR); // no library: VRAXV3_E_FAIL
}

namespace {
std::vector<std::uint32_t> g_events;
// The callback gets no test object, so it logs into the global g_events and checks that the value
// given to SetCallbackData arrives with every event.
void RecordEvent(std::uint32_t data, std::uint32_t event, void* sender) {
    EXPECT_EQ(data, 7u);
    if (event == VRAXV3_EXTRACTOR_EVENT_START) {
        // The manager reaches the application as the sender of the start event.
        STL::CExtractorManager manager(sender);
        EXPECT_EQ(manager.GetStatus().GetState(),
                  static_cast<std::uint32_t>(VRAXV3_EXTRACTOR_STATE_STARTED));
    }
    g_events.push_back(event);
}
} // namespace

TEST_F(StlWrapperTest, UnlockAndExtractThroughTheInterface) {
    const auto path = utility::FromUtf8(dir.Write("x.qbox", PasswordContainer(L"pw").Build()));
    STL::CArchiveFile archive;
    archive.Create();
    archive.Open(path);
    // A wrong password and a four-byte junk public key each return false rather than throw; the
    // password failure is readable as VRAXV3_E_AUTH before the right password unlocks.
    EXPECT_FALSE(archive.UnlockPassword(L"wrong"));
    EXPECT_EQ(archive.GetLastError().GetCode(), static_cast<std::uint32_t>(VRAXV3_E_AUTH));
    EXPECT_FALSE(archive.UnlockPublicKey(reinterpret_cast<const std::uint8_t*>("junk"), 4));
    ASSERT_TRUE(archive.UnlockPassword(L"pw"));

    CTempDir out;
    STL::CExtractor extractor;
    extractor.Create();
    extractor.SetArchiveFile(archive);
    extractor.SetOutputFolder(utility::FromUtf8(out.Path()));
    extractor.SetFolderMode(VRAXV3_EXTRACTOR_FOLDER_DIRECT);
    extractor.SetOverwriteMode(VRAXV3_EXTRACTOR_OVERWRITE_REPLACE);
    extractor.SetCallback(RecordEvent);
    extractor.SetCallbackData(7);
    // Cleared just before Extract, so only this run's events are checked: the first must be START
    // and the last END.
    g_events.clear();
    extractor.Extract();
    ASSERT_FALSE(g_events.empty());
    EXPECT_EQ(g_events.front(), static_cast<std::uint32_t>(VRAXV3_EXTRACTOR_EVENT_START));
    EXPECT_EQ(g_events.back(), static_cast<std::uint32_t>(VRAXV3_EXTRACTOR_EVENT_END));
    EXPECT_FALSE(std::filesystem::is_empty(out.Path()));
}

TEST_F(StlWrapperTest, KeyFileHashAndMultiAuthParameter) {
    const Bytes content = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    STL::CFileHashGenerator generator;
    generator.Create();
    generator.SetFilePath(utility::FromUtf8(dir.Write("key.bin", content)));
    generator.Generate();
    // The generator's hash of the ten-byte file must equal Md5 of the same bytes.
    EXPECT_EQ(generator.GetHash(), Md5(content));

    STL::CMultiAuthParam param;
    param.Create();
    param.SetKinds(1 | 2);
    param.SetPassword(L"pw");
    param.SetFileHash(Md5(content));
    const auto path = utility::FromUtf8(dir.Write("p.qbox", PasswordContainer(L"pw").Build()));
    STL::CArchiveFile archive;
    archive.Create();
    archive.Open(path);
    EXPECT_FALSE(archive.UnlockMultiAuth(param)); // no multi-authentication block
    // Unlike UnlockMultiAuth's false, an empty hash makes UnlockFileHash throw.
    EXPECT_THROW(archive.UnlockFileHash({}), _VRAXV3_ERROR);
}

namespace {
// A flat output as the core answers it: the size in *required, VRAXV3_E_BUFFER_SIZE without
// room, else the values; or always `status` when one is given. Counts its calls.
template <class T> struct FakeOutput {
    std::vector<T> values;
    std::uint32_t status = VRAXV3_OK;
    int calls = 0;
    // With values {1, 2, 3}, a call with a null buffer sets *required to 3 and returns
    // VRAXV3_E_BUFFER_SIZE; a call with capacity 3 copies the three values and returns VRAXV3_OK.
    // A status other than VRAXV3_OK is returned before *required is touched.
    std::uint32_t operator()(T* buffer, std::uint32_t capacity, std::uint32_t* required) {
        ++calls;
        if (status != VRAXV3_OK) {
            return status;
        }
        *required = static_cast<std::uint32_t>(values.size());
        if (buffer == nullptr || capacity < values.size()) {
            return VRAXV3_E_BUFFER_SIZE;
        }
        std::copy(values.begin(), values.end(), buffer);
        return VRAXV3_OK;
    }
};
} // namespace

TEST(ReadSizedTest, TextsAndListsComeWholeAndANoIsEmpty) {
    FakeOutput<wchar_t> text{{L'a', L'b', L'\0'}};
    // The first call reports 3 and the second fills all three characters; the trailing terminator
    // is then dropped, leaving "ab" after two calls.
    EXPECT_EQ(STL::ReadSized<std::wstring>(std::ref(text)), L"ab"); // the terminator dropped
    EXPECT_EQ(text.calls, 2);

    struct Case {
        FakeOutput<std::uint32_t> output;
        std::vector<std::uint32_t> expected;
        int calls;
    };
    // The VRAXV3_FALSE case reads as empty after one call rather than throwing.
    Case cases[] = {
        {{{1, 2, 3}}, {1, 2, 3}, 2},
        {{{}}, {}, 1}, // nothing to read: no second call with a null buffer
        {{{}, VRAXV3_FALSE}, {}, 1},
    };
    for (auto& c : cases) {
        EXPECT_EQ(STL::ReadSized<std::vector<std::uint32_t>>(std::ref(c.output)), c.expected);
        EXPECT_EQ(c.output.calls, c.calls);
    }
}

TEST(ReadSizedTest, FailuresAreThrown) {
    // A refusal on the first call is thrown as the status itself, so the catch compares it with
    // VRAXV3_E_INVALID_ARG.
    FakeOutput<std::uint8_t> refused{{}, VRAXV3_E_INVALID_ARG};
    try {
        STL::ReadSized<std::vector<std::uint8_t>>(std::ref(refused));
        ADD_FAILURE() << "no exception";
    } catch (_VRAXV3_ERROR status) {
        EXPECT_EQ(status, VRAXV3_E_INVALID_ARG);
    }

    // The output grew between the two calls: the short buffer is a failure, not a cut text.
    int calls = 0;
    // The lambda reports 4 and then 5 and always refuses, so the second call's four-wide buffer is
    // still short; ReadSized throws after exactly two calls instead of retrying.
    auto growing = [&calls](wchar_t*, std::uint32_t, std::uint32_t* required) -> std::uint32_t {
        *required = static_cast<std::uint32_t>(4 + calls++);
        return VRAXV3_E_BUFFER_SIZE;
    };
    EXPECT_THROW(STL::ReadSized<std::wstring>(growing), _VRAXV3_ERROR);
    EXPECT_EQ(calls, 2);
}
