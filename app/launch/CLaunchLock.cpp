/*
 * Takes up to three locks in order: the session mutex, then the lock file beside the settings,
 * then a check that nobody holds the program folder's lock file. An empty path leaves its lock
 * out, and Unlock releases the file before the mutex.
 */
#include "app/launch/CLaunchLock.h"

#include <utility>

namespace VRAX::Launch {

CLaunchLock::CLaunchLock(std::wstring sessionLockPath, std::wstring lockFile,
                         std::wstring programLockFile)
    : m_sessionLockPath(std::move(sessionLockPath)), m_lockFile(std::move(lockFile)),
      m_programLockFile(std::move(programLockFile)) {}

CLaunchLock::~CLaunchLock() {
    Unlock();
}

CLaunchLock::LAUNCH_LOCK_RESULT CLaunchLock::Lock() {
    try {
        if (m_mutex && m_mutex->IsHeld()) {
            return LAUNCH_LOCK_SESSION_BUSY;
        }
        if (!m_sessionLockPath.empty()) {
            if (!m_mutex) {
                m_mutex.Reset(SyncObject::CNamedMutexPosixImpl::Create(m_sessionLockPath));
            }
            // Only a timeout refuses the launch; MUTEX_UNUSABLE falls through, so the copy runs
            // without a session lock.
            if (m_mutex &&
                m_mutex->Lock(TIMEOUT_MS) == SyncObject::CNamedMutexPosixImpl::MUTEX_TIMEOUT) {
                return LAUNCH_LOCK_SESSION_BUSY;
            }
        }
        if (!m_lockFile.empty()) {
            if (!m_file) {
                m_file.Reset(SyncObject::CLockTargetFileImpl::Create());
                if (!m_file) {
                    return LAUNCH_LOCK_FOLDER_BUSY;
                }
                m_file->Init(m_lockFile, TIMEOUT_MS, 1);
            }
            if (!m_file->Lock()) {
                return LAUNCH_LOCK_FOLDER_BUSY;
            }
        }
        if (!m_programLockFile.empty() &&
            SyncObject::CLockTargetFileImpl::IsHeldElsewhere(m_programLockFile)) {
            // The file just taken is released and removed, but the mutex stays held until Unlock
            // or the destructor.
            if (m_file) {
                m_file->Unlock();
            }
            return LAUNCH_LOCK_FOLDER_BUSY;
        }
        return LAUNCH_LOCK_TAKEN;
    } catch (...) {
        return LAUNCH_LOCK_FOLDER_BUSY;
    }
}

void CLaunchLock::Unlock() {
    if (m_file) {
        m_file->Unlock();
        // The next Lock creates and inits a fresh object.
        m_file.Reset(nullptr);
    }
    if (m_mutex) {
        m_mutex->Unlock();
    }
}

} // namespace VRAX::Launch
