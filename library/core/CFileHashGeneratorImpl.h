#pragma once
#include <memory>
#include <vector>

#include "library/core/CFileHashGeneratorManagerImpl.h"
#include "library/core/IFileHashGenerator.h"
#include "library/core/IFileHashGeneratorEventListener.h"
#include "library/interface/CObjectHaveLastErrorImpl.h"
#include "library/utility/CObjectImpl.h"
#include "library/utility/CObjectRelease.h"

namespace VRAXLibV3::FileHash {
class CGenerator;
}

namespace VRAXLibV3::VRAX {

// The key-file hash routine with its events broadcast to the registered listeners, the first
// of which is the generator's own manager.
class CFileHashGeneratorImpl final : public IFileHashGenerator,
                                     public CObjectHaveLastErrorImpl,
                                     public utility::CObjectImpl<CFileHashGeneratorImpl>,
                                     public utility::CNamedObjectImpl {
public:
    static constexpr const char* NAME = "\"{8A874F8A-9267-486F-B221-6D6FF265EFB4}\"";

    // Asks creator for the manager and registers it; throws VRAXV3_E_FAIL when there is no
    // usable manager or no MD5.
    explicit CFileHashGeneratorImpl(IFileHashGeneratorCreator& creator);
    ~CFileHashGeneratorImpl() override;
    VRAX_IMPLEMENT_REFCOUNT(CFileHashGeneratorImpl)
    VRAX_IMPLEMENT_LASTERROR
    const char* GetName() const override { return NAME; }
    bool IsName(const char* identity) const override;

    void Generate() override;
    void GetHash(std::vector<std::uint8_t>& hash) override;
    void GetHashText(std::wstring& text) override;
    void SetFilePath(const wchar_t* path) override;
    void ClearFilePath() override;
    void SetCallback(FileHashGeneratorCallback callback) override;
    void ClearCallback() override;
    void SetCallbackData(std::uint32_t userValue) override;
    void ClearCallbackData() override;
    IFileHashGeneratorManager* GetManager() const override { return m_manager.Copy(); }

    // Listeners are told in registration order; they must outlive the generator's runs.
    void AddListener(IFileHashGeneratorEventListener* listener);

private:
    class CRoutine;
    friend class CRoutine;

    template <class F> void Broadcast(F&& event) {
        for (auto* listener : m_listeners) {
            event(*listener);
        }
    }

    utility::CObjectRelease<CFileHashGeneratorManagerImpl*> m_manager;
    std::vector<IFileHashGeneratorEventListener*> m_listeners;
    std::unique_ptr<CRoutine> m_routine;
};

class CFileHashGeneratorCreatorImpl final
    : public IFileHashGeneratorCreator,
      public utility::CObjectImpl<CFileHashGeneratorCreatorImpl> {
public:
    VRAX_IMPLEMENT_REFCOUNT(CFileHashGeneratorCreatorImpl)
    // Null when the generator cannot be made (no semaphore or MD5 creator, no memory).
    IFileHashGenerator* CreateFileHashGenerator() override;
    IFileHashGeneratorManager* CreateFileHashGeneratorManager() override;
};

} // namespace VRAXLibV3::VRAX
