#pragma once
#include <string>
#include <vector>

namespace VRAX::Launch {

// Whether the program's folder is safe to run from. The portable folder loads its libraries
// from lib/ (through $ORIGIN run paths) and Qt's plugins from plugins/ (through qt.conf), so
// whoever may change those folders, or the program beside them, runs code as every user who
// starts it.
class CProgramFolderTrust {
public:
    // What users other than the owner may change, among folder itself, the programs and
    // qt.conf in it, folder/lib, folder/plugins and everything below those two (each path as
    // given, joined with '/'; names that do not exist are left out): a folder writable by its group
    // or by others without the sticky bit (which keeps others from replacing what is not
    // theirs), a file writable by its group or by others. A group write bit does not count
    // where the group is the owner's own (its primary group, with no members listed) and no
    // ACL names further users or groups. Listed in that order, below a folder by name.
    static std::vector<std::string> OpenToOthers(const std::string& folder);
};

} // namespace VRAX::Launch
