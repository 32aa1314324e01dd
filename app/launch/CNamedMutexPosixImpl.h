#pragma once
#include <cstdint>
#include <string>

#include "app/utility/ObjectModel.h"

namespace VRAX::SyncObject {

// A mutex shared by every process of one user session: an exclusive flock on a file in the
// session's runtime folder. Only one holder at a time, in this process or any other; the
// kernel releases it when the holder ends, however it ends.
class CNamedMutexPosixImpl final : public utility::IObject,
                                   public utility::CObjectImpl<CNamedMutexPosixImpl> {
public:
    static CNamedMutexPosixImpl* Create(const std::wstring& path);

    VRAX_IMPLEMENT_REFCOUNT(CNamedMutexPosixImpl)

    enum LOCK_RESULT {
        MUTEX_LOCKED,   // held by this object now
        MUTEX_TIMEOUT,  // another holder kept it for the whole wait
        MUTEX_UNUSABLE, // the file cannot be opened or locked at all
    };
    // Waits up to timeoutMs, trying every 10 ms. Already held by this object: MUTEX_LOCKED.
    LOCK_RESULT Lock(std::int32_t timeoutMs);
    void Unlock();
    bool IsHeld() const { return m_fd >= 0; }

    explicit CNamedMutexPosixImpl(std::string path) : m_path(std::move(path)) {}
    ~CNamedMutexPosixImpl() override;

private:
    std::string m_path; // UTF-8
    int m_fd = -1;
};

} // namespace VRAX::SyncObject
