/*
 * Checks how CPathManager::ChooseSettingFolder picks the settings folder from the program folder,
 * its writability and two environment strings, and how CCoreImpl::ApplySetting saves the file,
 * creates its folder and notifies listeners. The first test runs a table of rows, each under
 * SCOPED_TRACE so a failing row is named. The second drives one core through a good save, a
 * failing save and a save after a listener is removed, checking the listener record after each.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/core/CCoreImpl.h"
#include "app/settings/CException.h"
#include "app/settings/CPathManager.h"
#include "tests/app/settings/DocumentFileSupport.h"

using namespace VRAX;
using namespace VRAX::PortableTivorn;
using tivorn::test::CTemporaryFolder;

// Beside the program while it is portable; an installed copy uses the user's configuration
// folder.
TEST(SettingLocation, Folder) {
    // One row: the program folder, whether it is writable, the config-home and home strings (null
    // meaning unset), and the folder expected back.
    struct CCase {
        const char* name;
        std::wstring program;
        bool writable;
        const char* configHome;
        const char* home;
        std::wstring folder;
    };
    // By these rows a writable program folder outside /usr wins. An installed or read-only one
    // uses config home when that is absolute, otherwise home plus .config, and a trailing slash on
    // home is not doubled. A read-only folder with neither value set falls back to the program
    // folder itself.
    const std::vector<CCase> cases = {
        {"portable", L"/media/usb/tivorn/", true, "/c", "/home/u", L"/media/usb/tivorn/"},
        {"read-only folder", L"/opt/t/", false, nullptr, "/home/u", L"/home/u/.config/tivorn/"},
        {"home with slash", L"/opt/t/", false, nullptr, "/home/u/", L"/home/u/.config/tivorn/"},
        {"config home", L"/opt/t/", false, "/cfg/", "/home/u", L"/cfg/tivorn/"},
        {"relative config home", L"/opt/t/", false, "cfg", "/home/u", L"/home/u/.config/tivorn/"},
        {"installed, writable (root)", L"/usr/bin/", true, "/c", "/root", L"/c/tivorn/"},
        {"installed under /usr/local", L"/usr/local/bin/", true, nullptr, "/h",
         L"/h/.config/tivorn/"},
        {"no home at all", L"/opt/t/", false, nullptr, nullptr, L"/opt/t/"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CPathManager::ChooseSettingFolder(c.program, c.writable, c.configHome, c.home),
                  c.folder);
    }
}

namespace {

// Appends its id to a shared vector on each OnApply, so the vector shows which listeners were told
// and in what order; it holds a reference, so that vector must outlive it.
class CRecordingListener : public ISettingListener {
public:
    CRecordingListener(std::vector<int>& calls, int id) : m_calls(calls), m_id(id) {}
    void OnApply() override { m_calls.push_back(m_id); }

private:
    std::vector<int>& m_calls;
    int m_id;
};

} // namespace

// The configuration folder is made on the first save, for the user alone; listeners hear of
// saves that succeeded, in the order they were added, and of nothing else.
TEST(SettingLocation, SaveMakesTheFolderAndTellsListeners) {
    CTemporaryFolder folder;
    CCorePaths paths;
    // Neither config nor config/tivorn exists yet, so the first save has to create both.
    paths.settingFile = folder.File("config/tivorn/vraxtv.dat");
    utility::CObjectRelease<CCoreImpl*> core(CCoreImpl::Create(paths));
    std::vector<int> calls;
    CRecordingListener first(calls, 1), second(calls, 2);
    core->AddSettingListener(&first);
    core->AddSettingListener(&second);
    core->AddSettingListener(&first); // once only

    CSetting setting;
    setting.color.mainButton = 0x123456;
    core->ApplySetting(setting);
    EXPECT_TRUE(std::filesystem::exists(paths.settingFile));
    struct stat made {};
    ASSERT_EQ(::stat((folder.Path() / "config/tivorn").c_str(), &made), 0);
    // Masking with 0777 keeps only the permission bits, so 0700 means full access for the owner
    // and none for group or others.
    EXPECT_EQ(made.st_mode & 0777, 0700u);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    core->RemoveSettingListener(&first);
    std::filesystem::remove(paths.settingFile);
    std::filesystem::create_directory(paths.settingFile); // a folder in the way: the save fails
    // Listener 1 is gone and the save fails, so calls must stay unchanged: nobody hears of a
    // failed save.
    EXPECT_THROW(core->ApplySetting(setting), CException);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    std::filesystem::remove(paths.settingFile);
    core->ApplySetting(setting);
    // Only listener 2 remains, so one successful save adds a single 2.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}
