#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "library/container/body/IExtractWriter.h"
#include "library/utility/CObjectImpl.h"

namespace VRAXLibV3::OVFile {

// Writes items below the base folder through directory descriptors: every name is opened
// relative to its parent with O_NOFOLLOW, so a symbolic link met on the way is never followed
// (a link at a file's path is replaced; one where a folder belongs is an error, and so is a file
// unless the writer was made to replace it).
//
// A new file is written without a name (O_TMPFILE) and linked to its own name only when
// complete, so a failure, a cancel or a killed process leaves nothing. A file that replaces
// another one, and every file on a file system without unnamed files, is written under a
// temporary name in its folder, ".tivorn-<machine>-<pid>-<n>.part", and renamed to its own
// name only when complete: a failure or a cancel removes the temporary file and leaves
// whatever was at the path; a killed process leaves at most the temporary file. Before the
// first file goes into a folder that existed already, the temporaries left there by dead
// processes of this user on this machine are removed.
//
// The descriptors of the folders on the way to the current item are kept on a stack and
// reused by the next item, so a chain of nested folders costs a constant number of calls per
// item. Only the top of the stack and a thinning set of checkpoints below it stay open (a
// bounded number, well below the descriptor limit); closed levels are reopened from the
// nearest open one when the stack returns to them. A level that leaves the stack with its
// descriptor is parked: the most recently left folders keep their descriptors (as many as the
// stack's window), so that files dealt in turn to a few folders cost no reopening. A folder's
// times are set when it leaves both the stack and the parked folders, or at the end of the
// run, through the descriptors at hand, and again if the stack returns to it and changes its
// content.
//
// In a folder this writer made during the run, only the names it wrote itself can exist: their
// hashes go into a fixed-size filter, and an item whose name misses it is known to be new
// without asking the file system.
class CExtractWriterPosixImpl final : public IExtractWriter,
                                      public utility::CObjectImpl<CExtractWriterPosixImpl> {
public:
    // replaceFiles: a file (anything but a folder or a symbolic link) standing where a folder
    // must go is removed and the folder made; otherwise the item fails with ENOTDIR.
    explicit CExtractWriterPosixImpl(bool replaceFiles = false);
    ~CExtractWriterPosixImpl() override;
    VRAX_IMPLEMENT_REFCOUNT(CExtractWriterPosixImpl)

    void CreateBaseFolder(const std::wstring& path) override;
    void SetItem(CFileExtractorData* item) override;
    void CreateFolder() override;
    void CreateFile() override;
    void Write(const void* data, std::size_t size) override;
    void CloseFile() override;
    void CloseFileAfterError() override;
    void Finish() override;

    // The name prefix of this system's temporary files; the full pattern is
    // PREFIX + 8 hex digits of the machine + "-" + process id + "-" + counter + ".part".
    static constexpr const char* TEMPORARY_PREFIX = ".tivorn-";

private:
    struct CFolderTimes {
        std::uint64_t accessTime = 0;
        std::uint64_t writeTime = 0;
    };
    struct CLevel {
        const CItemPathNode* node = nullptr;
        int fd = -1;                         // -1: closed, reopened when needed
        const CFolderTimes* times = nullptr; // a folder item's times, null for other folders
        bool timesDue = false;               // times to set when the level leaves the stack
    };

    CFileExtractorData& Item() const;
    // The descriptor of folder (the base when null), the stack becoming the path to it.
    // Missing folders are created when create is true; otherwise -1 when one is missing (or is
    // a file that gives way to the folder when it is made).
    int FolderFd(const CItemPathNode* folder, bool create);
    // The descriptor of a stack level, reopened from the nearest open level below if closed.
    int LevelFd(std::size_t index);
    void Push(const CItemPathNode* node, int fd);
    // Leaves the first size levels: those with a descriptor are parked, the others get the
    // times due on them.
    void PopTo(std::size_t size);
    // Parks a level leaving the stack; the longest parked one makes room, its times set.
    void Park(const CLevel& level);
    // Takes the index-th parked level out; when close, sets its times due and closes it.
    CLevel Unpark(std::size_t index, bool close) noexcept;
    // The parked descriptor of node, taken out of the parked levels (timesDue receives whether
    // its times are still to set), or -1.
    int TakeParked(const CItemPathNode& node, bool& timesDue);
    // Closes every level and parked folder without setting times (outside a run, or a new
    // base folder).
    void DropLevels();
    void CloseLevel(std::size_t index);
    // Sets the times of a level that has them due; failures are ignored.
    void ApplyTimes(std::size_t index) noexcept;
    // The content of the folder at the top of the stack (the base when empty) changes.
    void Touch();
    // Whether folder (the base when null) was made by this writer during the run.
    bool Made(const CItemPathNode* folder) const;
    // Records that node's name now exists in its folder, if that folder was made by this run.
    void NoteName(const CItemPathNode& node);
    // False when node's name certainly does not exist yet (its folder was made by this run
    // and the name was never written there); true when the file system has to be asked.
    bool MayExist(const CItemPathNode& node) const;
    // Whether level keeps its descriptor while top is the deepest level in use.
    bool Keeps(std::size_t level, std::size_t top) const;
    // Replaces what stands at node's name in parent with a new folder, unless it is a folder or
    // a symbolic link; false with errno when it could not.
    bool ReplaceWithFolder(int parent, const CItemPathNode& node);
    // Removes this system's temporaries left in the folder by processes that no longer exist.
    void RemoveStaleTemporaries(int folderFd) const;
    void Reserve(std::uint64_t end);
    // A fresh temporary name of this process.
    std::string TemporaryName() const;
    // Opens a new file under a fresh temporary name in the folder (name receives it); -1 with
    // errno on failure.
    int OpenTemporary(int folderFd, int flags, std::string& name) const;
    // Links the unnamed file being written under a fresh temporary name in its folder, into
    // m_writing; -1 with errno on failure.
    int LinkTemporary();
    [[noreturn]] void Fail() const;
    [[noreturn]] void FailAt(const CItemPathNode& node) const;

    bool m_replaceFiles = false;
    int m_baseFd = -1;
    std::wstring m_basePath;
    bool m_baseChecked = false; // the base folder is free of stale temporaries
    bool m_baseMade = false;    // the base folder was made by this run
    pid_t m_pid = 0;            // this process, in temporary names
    bool m_unnamedFiles = true; // new files are written without a name
    CFileExtractorData* m_item = nullptr;
    std::optional<mode_t> m_existingMode; // permissions of the regular file being replaced

    std::vector<CLevel> m_levels;
    std::vector<CLevel> m_parked; // folders off the stack with a descriptor, oldest first
    std::size_t m_window = 0;     // the deepest levels that keep their descriptors
    std::size_t m_spacing = 0;    // below them, every m_spacing-th level does
    std::vector<const CItemPathNode*> m_path;
    std::unordered_set<const CItemPathNode*> m_checked; // folders free of stale temporaries
    std::unordered_set<const CItemPathNode*> m_made;    // folders made by this run
    struct CFree {
        void operator()(std::uint64_t* bits) const { std::free(bits); }
    };
    // Bit filter of the names written into made folders; null until the first.
    std::unique_ptr<std::uint64_t[], CFree> m_names;

    int m_parentFd = -1;   // the folder of the file being written
    int m_fd = -1;         // the file being written
    std::string m_writing; // its temporary name; empty while it has none
    std::uint64_t m_written = 0;
    std::uint64_t m_reserved = 0;
    std::unordered_map<const CItemPathNode*, CFolderTimes> m_times; // of the folder items
};

} // namespace VRAXLibV3::OVFile
