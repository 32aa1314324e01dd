#pragma once
#include <string>

#include "app/launch/CLockTargetFileImpl.h"
#include "app/launch/CNamedMutexPosixImpl.h"

namespace VRAX::Launch {

// One running copy per user session and per program folder: the session mutex stops a second
// copy of this session, the lock file beside the settings stops a copy on another PC (or in
// another session) that uses the same settings folder. A user who keeps the settings elsewhere
// because the program's folder is read-only for them still looks at the lock file there, so
// that a copy running out of that folder is found.
class CLaunchLock {
public:
    static constexpr std::int32_t TIMEOUT_MS = 1000;

    enum LAUNCH_LOCK_RESULT {
        LAUNCH_LOCK_TAKEN,        // this copy may run
        LAUNCH_LOCK_SESSION_BUSY, // another copy of this session runs (or this one holds it)
        LAUNCH_LOCK_FOLDER_BUSY,  // a copy elsewhere runs out of the same folder
    };

    // sessionLockPath: the session mutex's file; lockFile: the file beside the settings;
    // programLockFile: the lock file in the program's folder when the settings are elsewhere
    // (only looked at). An empty path leaves that lock out.
    CLaunchLock(std::wstring sessionLockPath, std::wstring lockFile,
                std::wstring programLockFile = {});
    ~CLaunchLock();
    CLaunchLock(const CLaunchLock&) = delete;
    CLaunchLock& operator=(const CLaunchLock&) = delete;

    // Takes the session mutex (waiting up to a second), then the lock file (the same), then
    // makes sure nobody holds the program folder's lock file. A runtime folder where the mutex
    // cannot live and a settings folder where the lock file cannot be created do not stop the
    // copy. Called again while holding: SESSION_BUSY.
    LAUNCH_LOCK_RESULT Lock();
    // Releases the lock file (removing it), then the mutex.
    void Unlock();

private:
    std::wstring m_sessionLockPath;
    std::wstring m_lockFile;
    std::wstring m_programLockFile;
    utility::CObjectRelease<SyncObject::CNamedMutexPosixImpl*> m_mutex;
    utility::CObjectRelease<SyncObject::CLockTargetFileImpl*> m_file;
};

} // namespace VRAX::Launch
