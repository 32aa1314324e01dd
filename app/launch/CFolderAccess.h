#pragma once
#include <string>

namespace VRAX::Launch {

// The access a folder grants, given to a file made in it: every user and group that may write
// into the folder may read and write the file, one that may only read the folder may read it,
// and one the folder shuts out is shut out of the file too. The folder's POSIX ACL counts as
// well as its mode, so a folder shared with `setfacl -m u:bob:rwx` gives bob the file as well.
class CFolderAccess {
public:
    // Sets the access of the file open at fd, made by this process in folder. Where the file
    // system takes no ACL, only the mode bits follow the folder's.
    static void GiveToFile(int fd, const std::string& folder);
    // This process may make and remove files in folder (its ACL and mode as the kernel reads
    // them, for the effective ids).
    static bool MayWriteInto(const std::string& folder);
    // The folder a path lies in ("." for a bare name).
    static std::string FolderOf(const std::string& path);
};

} // namespace VRAX::Launch
