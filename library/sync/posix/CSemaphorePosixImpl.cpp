#include "library/sync/posix/CSemaphorePosixImpl.h"

#include "library/utility/CreateObject.h"

namespace VRAXLibV3::SyncObject {

ILockTarget* CSemaphoreCreatorPosixImpl::CreateSemaphore() {
    return utility::CreateObject<CSemaphorePosixImpl>();
}

} // namespace VRAXLibV3::SyncObject
