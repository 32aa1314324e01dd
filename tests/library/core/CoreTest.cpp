/*
 * Tests the core's handle interface. The core creates archive files, extractors and other objects
 * as opaque IObject handles, and every call returns a status value. Failures leave an error object
 * reachable through GetLastError, both on the handle involved and on the core itself. The CoreTest
 * fixture initialises a fresh core per test, writes containers into a temporary folder, holds
 * every created handle for release, and reads an error's code and message through the two-call
 * buffer protocol.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>

#include "library/container/format/CWinFileAttributeMap.h"
#include "library/core/ICore.h"
#include "library/utility/CObjectRelease.h"
#include "library/utility/StringConvert.h"
#include "library/utility/VRAXV3Error.h"
#include "tests/support/CContainerWriter.h"
#include "tests/support/LibraryFixture.h"

using namespace VRAXLibV3;
using namespace tivorn::test;

namespace {

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset gives the holder the new core. The ASSERT ends any test whose core fails to
        // initialise.
        core.Reset(VRAX::CreateCore());
        ASSERT_EQ(core->Initialize(), VRAXV3_OK);
    }

    std::wstring WritePassword() {
        // Every call writes the default password container to the same p.qbox.
        return utility::FromUtf8(dir.Write("p.qbox", PasswordContainer().Build()));
    }

    // Opens a new archive file handle on path; the handle is released with the fixture.
    VRAX::IObject* OpenArchive(const std::wstring& path) {
        VRAX::IObject* handle = nullptr;
        EXPECT_EQ(core->CreateArchiveFile(&handle), VRAXV3_OK);
        // The handle is stored before Open, so it is released with the fixture even if opening
        // fails.
        handles.emplace_back(handle);
        EXPECT_EQ(core->ArchiveFileOpen(handle, path.c_str()), VRAXV3_OK);
        return handle;
    }

    // Code and message of the last error of handle (or of the core).
    std::pair<std::uint32_t, std::wstring> LastError(VRAX::IObject* handle) {
        VRAX::IObject* error = nullptr;
        // When no error is recorded the result is code 0 and "none", which several tests compare
        // against.
        if (core->GetLastError(handle, &error) != VRAXV3_OK) {
            return {0, L"none"};
        }
        // The error object returned by GetLastError is released when this method returns.
        utility::CObjectRelease<VRAX::IObject*> hold(error);
        std::uint32_t code = 0;
        EXPECT_EQ(core->ErrorGetCode(error, &code), VRAXV3_OK);
        std::uint32_t size = 0;
        // The first call passes no buffer and learns the size in wchar_t, including the
        // terminator. For example, a 4-character text needs 5.
        EXPECT_EQ(core->ErrorGetMessage(error, nullptr, 0, &size), VRAXV3_E_BUFFER_SIZE);
        std::wstring text(size, L'\0');
        EXPECT_EQ(core->ErrorGetMessage(error, text.data(), size, &size), VRAXV3_OK);
        // Drops the terminator that size counted.
        text.resize(size - 1);
        return {code, text};
    }

    utility::CObjectRelease<VRAX::ICore*> core;
    CTempDir dir;
    // Declared last, so it is destroyed first: the handles are released before the core they came
    // from.
    std::vector<utility::CObjectRelease<VRAX::IObject*>> handles;
};

} // namespace

TEST_F(CoreTest, YesNoQuestionsKeepTheReasonOfANo) {
    const auto path = WritePassword();
    auto* archive = OpenArchive(path);
    EXPECT_EQ(core->ArchiveFileCheckVersion(archive), VRAXV3_OK);
    EXPECT_EQ(core->ArchiveFileHasPasswordKey(archive), VRAXV3_OK);
    // A successful call leaves the handle without an error.
    EXPECT_EQ(LastError(archive).second, L"none"); // success clears it

    struct Case {
        std::uint32_t (VRAX::ICore::*op)(VRAX::IObject*);
        std::uint32_t reason;
    };
    // The password container holds none of these key kinds, so each question answers no and
    // records its own reason.
    const Case cases[] = {
        {&VRAX::ICore::ArchiveFileHasPasswordLessKey, VRAXV3_E_NO_PASSWORDLESS},
        {&VRAX::ICore::ArchiveFileHasPublicKey, VRAXV3_E_NO_PUBLICKEY},
        {&VRAX::ICore::ArchiveFileHasFileHashKey, VRAXV3_E_NO_FILEHASH},
        {&VRAX::ICore::ArchiveFileHasMultiAuthKey, VRAXV3_E_NO_MULTIAUTH},
    };
    for (const auto& c : cases) {
        // VRAXV3_FALSE is a no rather than a failure, yet the reason is still recorded.
        EXPECT_EQ((core.Get()->*c.op)(archive), VRAXV3_FALSE);
        // The core keeps it too, until its next successful call (reading an error is one).
        EXPECT_EQ(LastError(nullptr).first, c.reason);
        // The handle keeps its own copy, with the archive's path as the message, even after
        // reading the core's error.
        EXPECT_EQ(LastError(archive), std::make_pair(c.reason, path));
    }
    std::uint32_t required = 0;
    // Without a multi-auth key, this query answers no instead of asking for a buffer.
    EXPECT_EQ(core->ArchiveFileGetMultiAuthKinds(archive, nullptr, 0, &required), VRAXV3_FALSE);
}

TEST_F(CoreTest, StringOutputFollowsTheTwoCallProtocol) {
    CContainerWriter writer = PasswordContainer();
    writer.information = L"コメント";
    const auto path = utility::FromUtf8(dir.Write("i.qbox", writer.Build()));
    auto* archive = OpenArchive(path);
    std::uint32_t required = 0;
    EXPECT_EQ(core->ArchiveFileGetInformation(archive, nullptr, 0, &required),
              VRAXV3_E_BUFFER_SIZE);
    // Four characters plus the terminator.
    EXPECT_EQ(required, 5u);
    // A null pointer for the required size is refused even on the size query.
    EXPECT_EQ(core->ArchiveFileGetInformation(archive, nullptr, 0, nullptr), VRAXV3_E_INVALID_ARG);
    wchar_t small[4];
    // Four slots is one short of the five needed.
    EXPECT_EQ(core->ArchiveFileGetInformation(archive, small, 4, &required), VRAXV3_E_BUFFER_SIZE);
    wchar_t text[5];
    EXPECT_EQ(core->ArchiveFileGetInformation(archive, text, 5, &required), VRAXV3_OK);
    EXPECT_EQ(std::wstring(text), L"コメント");
}

TEST_F(CoreTest, FailuresBecomeStatusValues) {
    CContainerWriter v3 = PasswordContainer();
    v3.version = 3;
    auto* archive = OpenArchive(utility::FromUtf8(dir.Write("v3.qbox", v3.Build())));
    // A version mismatch is returned directly as the status.
    EXPECT_EQ(core->ArchiveFileCheckVersion(archive), VRAXV3_E_VERSION);

    CContainerWriter odd = PasswordContainer();
    // In the index block of type 16, payload bytes 8 to 11 are set to 9, 0, 0, 0.
    odd.editIndex = [](std::vector<CWriterBlock>& index) {
        for (auto& b : index) {
            if (b.type == 16) {
                for (int i = 0; i < 4; ++i) {
                    b.payload[8 + i] = i == 0 ? 9 : 0; // an unknown cipher
                }
            }
        }
    };
    archive = OpenArchive(utility::FromUtf8(dir.Write("odd.qbox", odd.Build())));
    // Unlike the version mismatch, the unknown cipher makes CheckVersion answer no and leaves
    // E_ENCODE_INFO as the reason.
    EXPECT_EQ(core->ArchiveFileCheckVersion(archive), VRAXV3_FALSE);
    EXPECT_EQ(LastError(archive).first, VRAXV3_E_ENCODE_INFO);

    // An error handle where an archive file is expected.
    VRAX::IObject* error = nullptr;
    ASSERT_EQ(core->GetLastError(archive, &error), VRAXV3_OK);
    utility::CObjectRelease<VRAX::IObject*> hold(error);
    // The error object is a valid handle of the wrong kind. The refusal is recorded on the core,
    // as the next line checks.
    EXPECT_EQ(core->ArchiveFileHasPasswordKey(error), VRAXV3_E_INVALID_ARG);
    EXPECT_EQ(LastError(nullptr).first, VRAXV3_E_INVALID_ARG);
    EXPECT_EQ(core->ArchiveFileOpen(nullptr, L"x"), VRAXV3_E_INVALID_ARG);
    // A null output pointer is refused as well.
    EXPECT_EQ(core->GetLastError(nullptr, nullptr), VRAXV3_E_INVALID_ARG);
}

TEST_F(CoreTest, FileCheckTellsFoldersMissingFilesAndContainersApart) {
    const auto path = WritePassword();
    EXPECT_EQ(core->CheckArchiveFile(path.c_str()), VRAXV3_OK);
    const auto folder = utility::FromUtf8(dir.Path());
    // An existing folder is not a container, and its path becomes the error message.
    EXPECT_EQ(core->CheckArchiveFile(folder.c_str()), VRAXV3_E_NOT_ARCHIVE);
    EXPECT_EQ(LastError(nullptr), std::make_pair<std::uint32_t>(VRAXV3_E_NOT_ARCHIVE, folder));
    const auto missing = folder + L"/missing.qbox";
    // A missing file yields VRAXV3_E_WIN32, and ErrorGetWin32Code carries the errno, ENOENT here.
    EXPECT_EQ(core->CheckArchiveFile(missing.c_str()), VRAXV3_E_WIN32);
    VRAX::IObject* error = nullptr;
    ASSERT_EQ(core->GetLastError(nullptr, &error), VRAXV3_OK);
    utility::CObjectRelease<VRAX::IObject*> hold(error);
    std::uint32_t system = 0;
    EXPECT_EQ(core->ErrorGetWin32Code(error, &system), VRAXV3_OK);
    EXPECT_EQ(system, static_cast<std::uint32_t>(ENOENT));
    const auto text = utility::FromUtf8(dir.Write("t.txt", {'h', 'i'}));
    // An existing two-byte text file is refused as not being a container.
    EXPECT_EQ(core->CheckArchiveFile(text.c_str()), VRAXV3_E_NOT_ARCHIVE);
}

TEST_F(CoreTest, ExtractorModeOutsideItsEnumIsRefused) {
    VRAX::IObject* extractor = nullptr;
    ASSERT_EQ(core->CreateExtractor(&extractor), VRAXV3_OK);
    handles.emplace_back(extractor);
    struct Case {
        std::uint32_t mode;
        std::uint32_t status;
    };
    // The four named modes are accepted. 4 and the largest 32-bit value lie outside the enum.
    const Case cases[] = {
        {VRAXV3_EXTRACTOR_MODE_EXTRACT, VRAXV3_OK},
        {VRAXV3_EXTRACTOR_MODE_TEST, VRAXV3_OK},
        {VRAXV3_EXTRACTOR_MODE_LIST, VRAXV3_OK},
        {VRAXV3_EXTRACTOR_MODE_STREAM, VRAXV3_OK},
        {4, VRAXV3_E_INVALID_ARG},
        {0xFFFFFFFFu, VRAXV3_E_INVALID_ARG},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core->ExtractorSetMode(extractor, c.mode), c.status) << c.mode;
        // After a successful set, LastError finds nothing, which is code 0. A refused mode is
        // recorded on the extractor.
        EXPECT_EQ(LastError(extractor).first, c.status == VRAXV3_OK ? 0u : c.status) << c.mode;
    }
}

TEST_F(CoreTest, EveryOperationRefusesAHandleOfAnotherKind) {
    // OTHER equals 4, the size of objects, and bounds the kind loop below.
    enum Kind { ARCHIVE, EXTRACTOR, GENERATOR, MULTI_AUTH, OTHER };
    VRAX::IObject* objects[4] = {};
    ASSERT_EQ(core->CreateArchiveFile(&objects[ARCHIVE]), VRAXV3_OK);
    ASSERT_EQ(core->CreateExtractor(&objects[EXTRACTOR]), VRAXV3_OK);
    ASSERT_EQ(core->CreateFileHashGenerator(&objects[GENERATOR]), VRAXV3_OK);
    ASSERT_EQ(core->CreateMultiAuthParam(&objects[MULTI_AUTH]), VRAXV3_OK);
    for (auto* object : objects) {
        handles.emplace_back(object);
    }

    // One operation of each kind of handle; OTHER kinds cannot be created directly.
    std::uint32_t value32 = 0;
    std::uint64_t value64 = 0;
    std::uint32_t required = 0;
    OVFile::CWinFileAttributeData data{};
    VRAX::IObject* out = nullptr;
    struct Case {
        const char* name;
        Kind kind;
        std::function<std::uint32_t(VRAX::IObject*)> call;
    };
    // Each case names the kind it belongs to. OTHER handles are never created, so those cases are
    // only tried with null and with every created kind.
    const Case cases[] = {
        {"ArchiveFileClose", ARCHIVE, [&](auto* h) { return core->ArchiveFileClose(h); }},
        {"ArchiveFileGetMultiAuthKinds", ARCHIVE,
         [&](auto* h) { return core->ArchiveFileGetMultiAuthKinds(h, nullptr, 0, &required); }},
        {"ExtractorSetMode", EXTRACTOR, [&](auto* h) { return core->ExtractorSetMode(h, 0); }},
        {"ExtractorGetPatternMatches", EXTRACTOR,
         [&](auto* h) { return core->ExtractorGetPatternMatches(h, 0, &value64); }},
        {"FileHashGeneratorGetHash", GENERATOR,
         [&](auto* h) { return core->FileHashGeneratorGetHash(h, nullptr, 0, &required); }},
        {"MultiAuthParamSetKinds", MULTI_AUTH,
         [&](auto* h) { return core->MultiAuthParamSetKinds(h, 1); }},
        {"FileHashGeneratorManagerGetStatus", OTHER,
         [&](auto* h) { return core->FileHashGeneratorManagerGetStatus(h, &out); }},
        {"FileHashGeneratorStatusGetFileSize", OTHER,
         [&](auto* h) { return core->FileHashGeneratorStatusGetFileSize(h, &value64); }},
        {"ExtractorManagerCancel", OTHER, [&](auto* h) { return core->ExtractorManagerCancel(h); }},
        {"ExtractorStatusGetItemPath", OTHER,
         [&](auto* h) { return core->ExtractorStatusGetItemPath(h, nullptr, 0, &required); }},
        {"ExtractorStatusGetState", OTHER,
         [&](auto* h) { return core->ExtractorStatusGetState(h, &value32); }},
        {"ExtractorUpdateStatusGetPath", OTHER,
         [&](auto* h) { return core->ExtractorUpdateStatusGetPath(h, nullptr, 0, &required); }},
        {"ExtractorUpdateStatusGetArchivedFileData", OTHER,
         [&](auto* h) { return core->ExtractorUpdateStatusGetArchivedFileData(h, &data); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.call(nullptr), VRAXV3_E_INVALID_ARG) << c.name;
        // Every created kind except the case's own.
        for (int kind = ARCHIVE; kind < OTHER; ++kind) {
            if (kind == c.kind) {
                continue;
            }
            EXPECT_EQ(c.call(objects[kind]), VRAXV3_E_INVALID_ARG) << c.name << " on " << kind;
            // A refused handle records its error on the core.
            EXPECT_EQ(LastError(nullptr).first, VRAXV3_E_INVALID_ARG) << c.name;
            // The object handed in wrongly was not touched, so it keeps no error of it.
            EXPECT_EQ(LastError(objects[kind]).second, L"none") << c.name;
        }
    }
    // None of the refused calls produced an output object.
    EXPECT_EQ(out, nullptr);
}
