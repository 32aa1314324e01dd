/*
 * Tests the encrypted settings file end to end through CCoreImpl. It covers loading a missing
 * file, a full save-and-load round trip, the exact layout of a saved document, a table of edited
 * documents and a set of unreadable files with the code each must raise, and the start-up flow in
 * LoadSettingOnStartUp. Documents are planted and read back through DocumentFileSupport.h with the
 * program's setting key and IV, so tests can hand the core documents it would never write. Every
 * failed load is expected to leave the defaults in place. CScriptedQuestion and CFailingCore take
 * the place of the user and of the core in the start-up tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/core/CCoreImpl.h"
#include "app/core/SettingStartUp.h"
#include "app/crypto/ProgramKeys.h"
#include "app/settings/CException.h"
#include "app/settings/CPathManager.h"
#include "app/utility/StringTable.h"
#include "tests/app/settings/DocumentFileSupport.h"
#include "tests/support/FifoSupport.h"

using namespace VRAX;
using namespace VRAX::PortableTivorn;
using tivorn::test::CTemporaryFolder;

namespace {

// Each call makes a separate core, so a save by one core and a load by another meet only through
// the file.
utility::CObjectRelease<CCoreImpl*> NewCore(const std::wstring& settingFile) {
    CCorePaths paths;
    paths.settingFile = settingFile;
    return utility::CObjectRelease<CCoreImpl*>(CCoreImpl::Create(paths));
}

void WriteSettingDocument(const std::wstring& path, const std::string& text) {
    tivorn::test::WriteDocument(path, ProgramKeys::SETTING_FILE_KEY, ProgramKeys::SETTING_FILE_IV,
                                text);
}

std::string ReadSettingDocument(const std::wstring& path) {
    return tivorn::test::ReadDocument(path, ProgramKeys::SETTING_FILE_KEY,
                                      ProgramKeys::SETTING_FILE_IV);
}

// The code LoadSetting(0) raises, 0 when it succeeds.
std::uint32_t LoadCode(CCoreImpl& core) {
    try {
        core.LoadSetting(0);
        return 0;
    } catch (const CException& e) {
        // By the expectations below, 3 means the file could not be read, 4 an unknown document
        // version and 2 a failed save, which keeps 0 free for success.
        return e.GetCode();
    }
}

// The values a fresh CSetting holds; tests call this after every failed load to show nothing from
// the file was kept.
void ExpectDefaults(const CSetting& s) {
    EXPECT_EQ(s.extract.output.locationType, 1);
    EXPECT_EQ(s.extract.output.path, L"");
    EXPECT_EQ(s.extract.option.autoCreateFolder, 1);
    EXPECT_EQ(s.extract.option.notCreateDoubleFolder, 1);
    EXPECT_EQ(s.extract.option.askOverwrite, 1);
    EXPECT_EQ(s.extract.option.notAskOverwriteNewDate, 0);
    EXPECT_EQ(s.password.GetUsePassword(), 0);
    secure::STL::wstring password;
    s.password.GetPassword(password);
    EXPECT_TRUE(password.empty());
    EXPECT_EQ(s.password.GetComment(), L"");
    EXPECT_EQ(s.color.mainButton, 14120960u);
}

// Moves every field off its default, using non-ASCII text, spaces, XML special characters, a
// newline and a character outside the BMP, so a round trip exercises escaping and encoding.
// OUTPUT_LOCATION_APPLICATION is the location later read back as 4.
CSetting NonDefaultSetting() {
    CSetting s;
    s.extract.output.locationType = VRAX::COutputSetting::OUTPUT_LOCATION_APPLICATION;
    s.extract.output.path = L"/home/ユーザー/展開 先";
    s.extract.option.autoCreateFolder = VRAX::SETTING_OFF;
    s.extract.option.notCreateDoubleFolder = VRAX::SETTING_OFF;
    s.extract.option.askOverwrite = VRAX::SETTING_OFF;
    s.extract.option.notAskOverwriteNewDate = VRAX::SETTING_ON;
    s.password.SetUsePassword(VRAX::SETTING_ON);
    s.password.SetPassword(secure::STL::wstring(L"pa55 wörd😀"));
    s.password.SetComment(L"  いつもの <パスワード> & \"x\"\n2行目");
    s.color.mainButton = 0x00123456;
    return s;
}

// A valid version-1 document with a non-default value in each field it holds and no Password
// element; the case table edits copies of it.
const char* const GOOD_DOCUMENT = R"(<?xml version="1.0" encoding="UTF-8"?>
<setting version="1">
  <ExtractSetting>
    <OutputSetting>
      <LocationType>3</LocationType>
      <Path>/data/out</Path>
    </OutputSetting>
    <AutoCreateFolder>0</AutoCreateFolder>
    <NotCreateDoubleFolder>0</NotCreateDoubleFolder>
    <AskOverwrite>0</AskOverwrite>
    <NotAskOverwriteNewDate>1</NotAskOverwriteNewDate>
  </ExtractSetting>
  <PasswordSetting>
    <UsePassword>1</UsePassword>
    <Comment>hint</Comment>
  </PasswordSetting>
  <ColorSetting>
    <MainButton>255</MainButton>
  </ColorSetting>
</setting>
)";

// Only the first occurrence is replaced; a missing pattern fails the current test, so an edit that
// no longer matches GOOD_DOCUMENT is noticed instead of silently changing nothing.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

} // namespace

// Loading a file that is not there must succeed with defaults and leave the folder empty, so
// reading never creates the file.
TEST(SettingFile, MissingFileGivesDefaultsAndCreatesNothing) {
    CTemporaryFolder folder;
    auto core = NewCore(folder.File("vraxtv.dat"));
    EXPECT_EQ(LoadCode(*core.Get()), 0u);
    ExpectDefaults(core->GetSetting());
    EXPECT_TRUE(folder.List().empty());
}

TEST(SettingFile, EveryFieldSurvivesSaveAndLoad) {
    CTemporaryFolder folder;
    const std::wstring path = folder.File("vraxtv.dat");
    const CSetting saved = NonDefaultSetting();
    // This temporary core is released at the end of the statement, so the load below uses a second
    // core with nothing in memory from the first.
    NewCore(path)->ApplySetting(saved);

    auto core = NewCore(path);
    ASSERT_EQ(LoadCode(*core.Get()), 0u);
    const CSetting& s = core->GetSetting();
    EXPECT_EQ(s.extract.output.locationType, 4);
    EXPECT_EQ(s.extract.output.path, saved.extract.output.path);
    EXPECT_EQ(s.extract.option.autoCreateFolder, 0);
    EXPECT_EQ(s.extract.option.notCreateDoubleFolder, 0);
    EXPECT_EQ(s.extract.option.askOverwrite, 0);
    EXPECT_EQ(s.extract.option.notAskOverwriteNewDate, 1);
    EXPECT_EQ(s.password.GetUsePassword(), 1);
    EXPECT_EQ(s.password.GetComment(), saved.password.GetComment());
    // The password can only be compared; the same string without the emoji must fail, which
    // catches a truncated surrogate pair.
    EXPECT_TRUE(s.password.ComparePassword(secure::STL::wstring(L"pa55 wörd😀")));
    EXPECT_FALSE(s.password.ComparePassword(secure::STL::wstring(L"pa55 wörd")));
    EXPECT_EQ(s.color.mainButton, 0x00123456u);
}

TEST(SettingFile, DocumentLayout) {
    CTemporaryFolder folder;
    const std::wstring path = folder.File("vraxtv.dat");
    CSetting s;
    s.password.SetPassword(secure::STL::wstring(L"secret"));
    NewCore(path)->ApplySetting(s);

    const std::string text = ReadSettingDocument(path);
    // rfind with position 0 matches only at the start, so the document must begin with the UTF-8
    // byte order mark and then the XML declaration.
    EXPECT_EQ(text.rfind("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    const std::vector<std::string> order = {"<setting version=\"1\">",
                                            "<ExtractSetting>",
                                            "<OutputSetting>",
                                            "<LocationType>1</LocationType>",
                                            "</OutputSetting>",
                                            "<AutoCreateFolder>1</AutoCreateFolder>",
                                            "<NotCreateDoubleFolder>1</NotCreateDoubleFolder>",
                                            "<AskOverwrite>1</AskOverwrite>",
                                            "<NotAskOverwriteNewDate>0</NotAskOverwriteNewDate>",
                                            "</ExtractSetting>",
                                            "<PasswordSetting>",
                                            "<UsePassword>0</UsePassword>",
                                            "<Password>",
                                            "</PasswordSetting>",
                                            "<ColorSetting>",
                                            "<MainButton>14120960</MainButton>",
                                            "</ColorSetting>",
                                            "</setting>"};
    // Each piece is searched from the end of the previous match, so the list passes only if all
    // pieces appear in this order, with any text between them.
    std::size_t at = 0;
    for (const std::string& piece : order) {
        const std::size_t found = text.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece << " in\n" << text;
        at = found + piece.size();
    }
    // Empty path and comment are left out; the password is its stored ciphertext in upper-case
    // hex, never the plain text.
    EXPECT_EQ(text.find("<Path"), std::string::npos);
    EXPECT_EQ(text.find("<Comment"), std::string::npos);
    EXPECT_EQ(text.find("secret"), std::string::npos);
    // "<Password>" is 10 characters long, so adding 10 lands on the first hex digit.
    const std::size_t hexStart = text.find("<Password>") + 10;
    const std::string hex = text.substr(hexStart, text.find("</Password>") - hexStart);
    EXPECT_EQ(hex.size(), 32u); // 12 bytes of UTF-16LE, one padded AES block
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);

    // The memory key is fixed: the same password gives the same text, while the random prefix
    // makes the files differ.
    std::ifstream first(std::filesystem::path(path), std::ios::binary);
    const std::string firstBytes((std::istreambuf_iterator<char>(first)), {});
    NewCore(path)->ApplySetting(s);
    std::ifstream second(std::filesystem::path(path), std::ios::binary);
    const std::string secondBytes((std::istreambuf_iterator<char>(second)), {});
    // Two saves of the same setting must give different file bytes yet the same decrypted
    // document, password hex included.
    EXPECT_NE(firstBytes, secondBytes);
    EXPECT_EQ(ReadSettingDocument(path), text);
}

// One row of the document table: the edit applied to GOOD_DOCUMENT, the code LoadCode must give,
// and a check run only when the load succeeds.
struct CDocumentCase {
    const char* name;
    std::function<std::string(std::string)> change;
    std::uint32_t code; // 0: loads
    std::function<void(const CSetting&)> check;
};

TEST(SettingFile, DocumentCases) {
    // same keeps the document unchanged; edit builds a change that replaces the first from with
    // to, capturing both by value so the lambda outlives this call.
    const auto same = [](std::string text) { return text; };
    const auto edit = [](std::string from, std::string to) {
        return [from, to](std::string text) { return Replace(std::move(text), from, to); };
    };
    // Rows expect 3 for an out-of-range location type or flag, trailing text after a number, a
    // version that is no number or is absent, an empty or self-closed Path, broken XML, a wrong
    // root and any bad Password hex; the last hex has 30 digits, 15 bytes, less than one block.
    // Any numeric version but 1, even past 32 bits, gives 4. MainButton keeps its low 32 bits:
    // 4294967301 is 2^32 + 5, so 5, and -1 becomes 0xFFFFFFFF.
    const std::vector<CDocumentCase> cases = {
        {"good document", same, 0,
         [](const CSetting& s) {
             // Each value checked here differs from its default, so a load that silently fell back
             // to defaults would fail.
             EXPECT_EQ(s.extract.output.locationType, 3);
             EXPECT_EQ(s.extract.output.path, L"/data/out");
             EXPECT_EQ(s.extract.option.notAskOverwriteNewDate, 1);
             EXPECT_EQ(s.password.GetComment(), L"hint");
             EXPECT_EQ(s.color.mainButton, 255u);
         }},
        {"location type 5", edit("<LocationType>3<", "<LocationType>5<"), 3, nullptr},
        {"location type 0", edit("<LocationType>3<", "<LocationType>0<"), 3, nullptr},
        {"ask overwrite 2", edit("<AskOverwrite>0<", "<AskOverwrite>2<"), 3, nullptr},
        {"use password -1", edit("<UsePassword>1<", "<UsePassword>-1<"), 3, nullptr},
        {"number with a tail", edit("<AutoCreateFolder>0<", "<AutoCreateFolder>0x<"), 3, nullptr},
        {"version 2", edit("version=\"1\">", "version=\"2\">"), 4, nullptr},
        {"version 0", edit("version=\"1\">", "version=\"0\">"), 4, nullptr},
        {"version huge", edit("version=\"1\">", "version=\"99999999999\">"), 4, nullptr},
        {"version not a number", edit("version=\"1\">", "version=\"one\">"), 3, nullptr},
        {"no version", edit(" version=\"1\"", ""), 3, nullptr},
        {"empty path element", edit("<Path>/data/out</Path>", "<Path></Path>"), 3, nullptr},
        {"self-closed path", edit("<Path>/data/out</Path>", "<Path/>"), 3, nullptr},
        {"broken XML", edit("</setting>", "</setting"), 3, nullptr},
        {"no setting element",
         [](std::string text) {
             // Both tags are renamed so the XML stays well formed and only the missing setting
             // root is tested.
             return Replace(Replace(std::move(text), "<setting ", "<settings "), "</setting>",
                            "</settings>");
         },
         3, nullptr},
        {"password not hex", edit("<Comment>hint</Comment>", "<Password>ZZ</Password>"), 3,
         nullptr},
        {"password odd hex", edit("<Comment>hint</Comment>", "<Password>ABC</Password>"), 3,
         nullptr},
        {"password does not decrypt",
         edit("<Comment>hint</Comment>", "<Password>00112233445566778899AABBCCDDEE</Password>"), 3,
         nullptr},
        {"main button text", edit("<MainButton>255<", "<MainButton>blue<"), 3, nullptr},
        {"no colour setting", edit("<MainButton>255</MainButton>", ""), 0,
         [](const CSetting& s) { EXPECT_EQ(s.color.mainButton, 14120960u); }},
        {"main button beyond 32 bits", edit("<MainButton>255<", "<MainButton>4294967301<"), 0,
         [](const CSetting& s) { EXPECT_EQ(s.color.mainButton, 5u); }},
        {"main button negative", edit("<MainButton>255<", "<MainButton>-1<"), 0,
         [](const CSetting& s) { EXPECT_EQ(s.color.mainButton, 0xFFFFFFFFu); }},
        {"whitespace comment kept", edit("<Comment>hint<", "<Comment>  <"), 0,
         [](const CSetting& s) { EXPECT_EQ(s.password.GetComment(), L"  "); }},
        {"unknown elements and other order",
         [](std::string text) {
             // Puts an AskOverwrite of 7 inside an unknown element before ExtractSetting and an
             // unknown child inside it; the load must still succeed with askOverwrite left at 0,
             // so the nested element is not read as the setting.
             text = Replace(std::move(text), "<ExtractSetting>",
                            "<Future a=\"1\"><AskOverwrite>7</AskOverwrite></Future>"
                            "<ExtractSetting><Later>x</Later>");
             // Dropping AutoCreateFolder shows that a missing element keeps its default rather
             // than failing the load.
             return Replace(std::move(text), "<AutoCreateFolder>0</AutoCreateFolder>", "");
         },
         0,
         [](const CSetting& s) {
             EXPECT_EQ(s.extract.option.askOverwrite, 0);
             EXPECT_EQ(s.extract.option.autoCreateFolder, 1); // absent: default
         }},
    };
    // Each row gets its own folder and core, so no file or setting carries over between rows.
    for (const CDocumentCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTemporaryFolder folder;
        const std::wstring path = folder.File("vraxtv.dat");
        WriteSettingDocument(path, c.change(GOOD_DOCUMENT));
        auto core = NewCore(path);
        ASSERT_EQ(LoadCode(*core.Get()), c.code);
        if (c.code != 0) {
            ExpectDefaults(core->GetSetting()); // nothing half-read stays behind
        } else if (c.check) {
            c.check(core->GetSetting());
        }
    }
}

// Each way of making the file must give code 3 and defaults: 48 bytes of one value that are not
// ciphertext, an empty file, a different key, an empty decrypted payload and a folder at the path.
TEST(SettingFile, UnreadableFiles) {
    const std::vector<std::pair<const char*, std::function<void(const std::wstring&)>>> cases = {
        {"not ciphertext",
         [](const std::wstring& path) {
             std::ofstream(std::filesystem::path(path), std::ios::binary)
                 << std::string(48, '\x5A');
         }},
        {"empty file",
         [](const std::wstring& path) { std::ofstream(std::filesystem::path(path)); }},
        {"other key",
         [](const std::wstring& path) {
             // Only the key differs from a good file: the IV and the document are the same.
             tivorn::test::WriteDocument(path, ProgramKeys::PAIR_KEY_MEMORY_KEY,
                                         ProgramKeys::SETTING_FILE_IV, GOOD_DOCUMENT);
         }},
        {"empty payload", [](const std::wstring& path) { WriteSettingDocument(path, ""); }},
        {"folder in its place",
         [](const std::wstring& path) { std::filesystem::create_directory(path); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        CTemporaryFolder folder;
        const std::wstring path = folder.File("vraxtv.dat");
        make(path);
        auto core = NewCore(path);
        EXPECT_EQ(LoadCode(*core.Get()), 3u);
        ExpectDefaults(core->GetSetting());
    }
}

// A FIFO at the settings path must be reported as unreadable, code 3, and the load must return
// without waiting for a writer.
TEST(SettingFile, FifoInItsPlaceIsUnreadableWithoutWaiting) {
    CTemporaryFolder folder;
    const std::wstring path = folder.File("vraxtv.dat");
    std::uint32_t code = 0;
    auto core = NewCore(path);
    EXPECT_TRUE(tivorn::test::ReturnsPromptlyOnFifo(std::filesystem::path(path).string(),
                                                    [&] { code = LoadCode(*core.Get()); }));
    EXPECT_EQ(code, 3u);
    ExpectDefaults(core->GetSetting());
}

TEST(SettingFile, FailedSaveRaisesCodeTwoAndKeepsNewValues) {
    CTemporaryFolder folder;
    std::ofstream(folder.Path() / "file");
    // A name under a regular file can never be created, so the save has to fail.
    auto core = NewCore(folder.File("file") + L"/vraxtv.dat"); // a file where a folder should be
    try {
        core->ApplySetting(NonDefaultSetting());
        FAIL() << "no exception";
    } catch (const CException& e) {
        EXPECT_EQ(e.GetCode(), 2u);
    }
    // The failed save still leaves the new values in the core; 4 is the location set by
    // NonDefaultSetting.
    EXPECT_EQ(core->GetSetting().extract.output.locationType, 4);
    EXPECT_TRUE(core->GetSetting().password.ComparePassword(secure::STL::wstring(L"pa55 wörd😀")));
}

TEST(SettingFile, CopiesAreIndependent) {
    CSetting original = NonDefaultSetting();
    // The copy then gets its own password and location, and the original must keep both, so a copy
    // shares no password state with its source.
    CSetting copy(original);
    copy.password.SetPassword(secure::STL::wstring(L"other"));
    copy.extract.output.locationType = VRAX::COutputSetting::OUTPUT_LOCATION_ASK;
    EXPECT_TRUE(original.password.ComparePassword(secure::STL::wstring(L"pa55 wörd😀")));
    EXPECT_EQ(original.extract.output.locationType, 4);
    // SetDefault on the changed copy must restore every default, the password included.
    copy.SetDefault();
    ExpectDefaults(copy);
}

TEST(SettingFile, PathBesideTheProgram) {
    // On Linux /proc/self/exe links to the running test program, so the expected file is
    // vraxtv.dat beside the test binary.
    const std::wstring path = CPathManager::GetSettingFilePath();
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(path, (self.parent_path() / "vraxtv.dat").wstring());
}

// --- the start-up questions

namespace {

// Gives the same fixed answer to every discard question and records each code and text it was
// asked with.
class CScriptedQuestion : public ISettingDiscardQuestion {
public:
    explicit CScriptedQuestion(bool answer) : m_answer(answer) {}
    bool AskDiscardSetting(std::uint32_t code, const std::wstring& text) override {
        codes.push_back(code);
        texts.push_back(text);
        return m_answer;
    }
    std::vector<std::uint32_t> codes;
    std::vector<std::wstring> texts;

private:
    bool m_answer;
};

// A core whose LoadSetting fails with the given code for each discard flag (0: succeeds).
class CFailingCore final : public ICore, public utility::CObjectImpl<CFailingCore> {
public:
    // keep is the outcome of LoadSetting(0) and discard that of LoadSetting(1): 0 succeeds,
    // 0xFFFFFFFF throws std::runtime_error, and any other value throws CException with that code.
    CFailingCore(std::uint32_t keep, std::uint32_t discard) : m_codes{keep, discard} {}
    VRAX_IMPLEMENT_REFCOUNT(CFailingCore)
    void Initialize() override {}
    void Terminate() override {}
    void LoadSetting(int discard) override {
        // discard indexes m_codes directly, so only 0 and 1 are valid; each call is logged before
        // it may throw.
        calls.push_back(discard);
        if (m_codes[discard] == 0xFFFFFFFF) {
            throw std::runtime_error("other failure");
        }
        if (m_codes[discard] != 0) {
            throw CException(m_codes[discard]);
        }
    }
    const CSetting& GetSetting() const override { return m_setting; }
    void ApplySetting(const CSetting&) override {}
    std::wstring GetSettingFilePath() const override { return {}; }
    void AddSettingListener(ISettingListener*) override {}
    void RemoveSettingListener(ISettingListener*) override {}
    bool Lock() override { return true; }
    bool LockedElsewhere() const override { return false; }
    void Unlock() override {}
    // The remaining overrides return fixed values and change nothing.
    bool GetDeviceKey(CDeviceKeyList&) override { return false; }
    IUSBEnumerator* GetUSBEnumerator() override { return nullptr; }
    void CreateUserKeyManager() override {}
    void GetUserKeyID(secure::STL::bytes&) override {}
    void GetUserKeyHash(secure::STL::bytes&) override {}
    std::vector<int> calls;

private:
    std::uint32_t m_codes[2];
    CSetting m_setting;
};

} // namespace

TEST(SettingStartUp, DiscardQuestions) {
    // One row: the document to plant, the scripted answer, whether start-up should go on, the code
    // asked about and whether the file should still exist afterwards.
    struct CCase {
        const char* name;
        std::string document; // empty: no file
        bool answer;
        bool started;
        std::uint32_t askedCode; // 0: no question
        bool fileLeft;
    };
    // Version 2 gives code 4 and location type 5 gives code 3, the two codes that lead to a
    // question in these rows.
    const std::string unknownVersion = Replace(GOOD_DOCUMENT, "version=\"1\">", "version=\"2\">");
    const std::string unreadable = Replace(GOOD_DOCUMENT, "<LocationType>3<", "<LocationType>5<");
    const std::vector<CCase> cases = {
        {"no file", "", true, true, 0, false},
        {"good file", GOOD_DOCUMENT, false, true, 0, true},
        {"unreadable, yes", unreadable, true, true, 3, false},
        {"unreadable, no", unreadable, false, false, 3, true},
        {"unknown version, yes", unknownVersion, true, true, 4, false},
        {"unknown version, no", unknownVersion, false, false, 4, true},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTemporaryFolder folder;
        const std::wstring path = folder.File("vraxtv.dat");
        if (!c.document.empty()) {
            WriteSettingDocument(path, c.document);
        }
        auto core = NewCore(path);
        CScriptedQuestion question(c.answer);
        // A yes removes the file and starts with defaults; a no keeps the file and stops start-up;
        // a good or missing file starts without asking.
        EXPECT_EQ(LoadSettingOnStartUp(*core.Get(), question), c.started);
        if (c.askedCode == 0) {
            EXPECT_TRUE(question.codes.empty());
        } else {
            ASSERT_EQ(question.codes, std::vector<std::uint32_t>{c.askedCode});
            // The question text is the string-table entry for the code: IDS_SETTINGS_UNREADABLE
            // for 3, IDS_SETTINGS_UNKNOWN_VERSION for 4.
            EXPECT_EQ(question.texts[0],
                      LoadString(c.askedCode == 3 ? IDS_SETTINGS_UNREADABLE
                                                  : IDS_SETTINGS_UNKNOWN_VERSION));
        }
        EXPECT_EQ(std::filesystem::exists(std::filesystem::path(path)), c.fileLeft);
        if (c.started && c.askedCode != 0) {
            ExpectDefaults(core->GetSetting());
        }
    }
    EXPECT_EQ(LoadString(IDS_SETTINGS_UNREADABLE),
              L"設定ファイルを読み込めません。\n設定を破棄して起動しますか？");
}

TEST(SettingStartUp, OtherFailuresEndWithoutQuestion) {
    struct CCase {
        const char* name;
        std::uint32_t keep, discard;
        bool started;
        std::size_t questions;
        std::vector<int> calls;
    };
    // Code 2 or a foreign exception ends start-up after a single load and no question; if the
    // discarding load after a yes fails, by code or otherwise, start-up still ends, after one
    // question and loads with 0 then 1.
    const std::vector<CCase> cases = {
        {"code 2", 2, 0, false, 0, {0}},
        {"foreign exception", 0xFFFFFFFF, 0, false, 0, {0}},
        {"discarding fails again", 3, 4, false, 1, {0, 1}},
        {"discarding fails otherwise", 4, 0xFFFFFFFF, false, 1, {0, 1}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        utility::CObjectRelease<CFailingCore*> core(
            utility::CreateObject<CFailingCore>(c.keep, c.discard));
        CScriptedQuestion question(true);
        EXPECT_EQ(LoadSettingOnStartUp(*core.Get(), question), c.started);
        EXPECT_EQ(question.codes.size(), c.questions);
        EXPECT_EQ(core->calls, c.calls);
    }
}
