#pragma once
#include "library/core/CFileHashGeneratorStatusImpl.h"
#include "library/core/IFileHashGenerator.h"
#include "library/core/IFileHashGeneratorEventListener.h"
#include "library/interface/CObjectHaveLastErrorImpl.h"
#include "library/sync/CSemaphoreValue.h"
#include "library/utility/CObjectImpl.h"

namespace VRAXLibV3::VRAX {

// Turns a generator's events into the live status and the application's callback, and holds
// the cancel flag. The worker thread delivers the events; GetStatus and Cancel come from any
// other thread. Status, cancel flag and callback each sit under their own semaphore, and no
// path holds two; the callback itself runs with none held.
class CFileHashGeneratorManagerImpl final
    : public IFileHashGeneratorManager,
      public IFileHashGeneratorEventListener,
      public CObjectHaveLastErrorImpl,
      public utility::CObjectImpl<CFileHashGeneratorManagerImpl>,
      public utility::CNamedObjectImpl {
public:
    static constexpr const char* NAME = "\"{E5EBFC12-9E10-4426-A8F5-1CBEF70E5BCB}\"";

    VRAX_IMPLEMENT_REFCOUNT(CFileHashGeneratorManagerImpl)
    VRAX_IMPLEMENT_LASTERROR
    const char* GetName() const override { return NAME; }
    bool IsName(const char* identity) const override;

    IFileHashGeneratorStatus* GetStatus() override;
    void Cancel() override;

    void SetCallback(FileHashGeneratorCallback callback);
    void SetCallbackData(std::uint32_t userValue);
    // False when a semaphore could not be made; such a manager is not handed out.
    bool IsUsable() const;

    void OnFileHashStart() override;
    void OnFileHashOpen(const std::wstring& path, std::uint64_t size) override;
    void OnFileHashRead(std::uint32_t bytesRead) override;
    void OnFileHashEnd() override;
    void OnFileHashError() override;

private:
    struct CCallback {
        FileHashGeneratorCallback function = nullptr;
        std::uint32_t userValue = 0;
    };

    // Throws OVFILE_E_CANCEL when the cancel flag is set.
    void CheckCancel() const;
    // Calls the application's function, if any; whatever it throws is dropped.
    void Notify(std::uint32_t eventCode, void* sender) const;

    SyncObject::CSemaphoreValue<bool> m_cancel{false};
    SyncObject::CSemaphoreValue<CFileHashGeneratorStatusImpl::CData> m_status;
    SyncObject::CSemaphoreValue<CCallback> m_callback;
};

} // namespace VRAXLibV3::VRAX
