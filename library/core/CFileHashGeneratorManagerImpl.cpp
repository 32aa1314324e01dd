#include "library/core/CFileHashGeneratorManagerImpl.h"

#include "library/container/format/CException.h"
#include "library/interface/ExceptionStatus.h"
#include "library/utility/CreateObject.h"

namespace VRAXLibV3::VRAX {

using CStatusData = CFileHashGeneratorStatusImpl::CData;

bool CFileHashGeneratorManagerImpl::IsName(const char* identity) const {
    return utility::IsSameName(identity, NAME) || CObjectHaveLastErrorImpl::IsBaseName(identity);
}

bool CFileHashGeneratorManagerImpl::IsUsable() const {
    return m_cancel.HasLock() && m_status.HasLock() && m_callback.HasLock();
}

IFileHashGeneratorStatus* CFileHashGeneratorManagerImpl::GetStatus() {
    auto* status = utility::CreateObjectOrThrow<CFileHashGeneratorStatusImpl>(m_status.Get());
    return status;
}

void CFileHashGeneratorManagerImpl::Cancel() {
    m_cancel.Set(true);
}

void CFileHashGeneratorManagerImpl::SetCallback(FileHashGeneratorCallback callback) {
    m_callback.Update([callback](CCallback& c) { c.function = callback; });
}

void CFileHashGeneratorManagerImpl::SetCallbackData(std::uint32_t userValue) {
    m_callback.Update([userValue](CCallback& c) { c.userValue = userValue; });
}

void CFileHashGeneratorManagerImpl::CheckCancel() const {
    if (m_cancel.Get()) {
        OVFile::ThrowException(OVFile::OVFILE_E_CANCEL);
    }
}

void CFileHashGeneratorManagerImpl::Notify(std::uint32_t eventCode, void* sender) const {
    const CCallback callback = m_callback.Get();
    if (callback.function == nullptr) {
        return;
    }
    try {
        callback.function(callback.userValue, eventCode, sender);
    } catch (...) {
        Exception::ConvertCurrentException(); // releases a thrown library exception
    }
}

void CFileHashGeneratorManagerImpl::OnFileHashStart() {
    CheckCancel();
    m_status.Set(CStatusData{FILEHASH_STATE_STARTED, {}, 0, 0});
    // The application learns the manager's handle from this event.
    auto* sender = static_cast<VRAX::IObject*>(static_cast<IFileHashGeneratorManager*>(this));
    Notify(FILEHASH_EVENT_START, sender);
}

void CFileHashGeneratorManagerImpl::OnFileHashOpen(const std::wstring& path, std::uint64_t size) {
    CheckCancel();
    m_status.Set(CStatusData{FILEHASH_STATE_OPENED, path, size, 0});
    Notify(FILEHASH_EVENT_OPEN, nullptr);
}

void CFileHashGeneratorManagerImpl::OnFileHashRead(std::uint32_t bytesRead) {
    CheckCancel();
    m_status.Update([bytesRead](CStatusData& s) { s.hashedSize += bytesRead; });
    Notify(FILEHASH_EVENT_READ, nullptr);
}

void CFileHashGeneratorManagerImpl::OnFileHashEnd() {
    m_status.Update([](CStatusData& s) { s.state = FILEHASH_STATE_FINISHED; });
    Notify(FILEHASH_EVENT_END, nullptr);
}

void CFileHashGeneratorManagerImpl::OnFileHashError() {
    m_status.Update([](CStatusData& s) { s.state = FILEHASH_STATE_FAILED; });
    Notify(FILEHASH_EVENT_END, nullptr);
}

} // namespace VRAXLibV3::VRAX
