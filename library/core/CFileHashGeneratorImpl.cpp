#include "library/core/CFileHashGeneratorImpl.h"

#include "library/crypto/filehash/CGenerator.h"
#include "library/interface/ExceptionStatus.h"
#include "library/utility/CException.h"
#include "library/utility/CreateObject.h"

namespace VRAXLibV3::VRAX {

// The hash routine whose hooks become the generator's events. An empty file has no usable
// hash and stops the run at the open event.
class CFileHashGeneratorImpl::CRoutine final : public FileHash::CGenerator {
public:
    explicit CRoutine(CFileHashGeneratorImpl& owner) : m_owner(owner) {}

protected:
    void OnStart() override {
        m_owner.Broadcast([](IFileHashGeneratorEventListener& l) { l.OnFileHashStart(); });
    }
    void OnOpen(const std::wstring& path, std::uint64_t size) override {
        if (size == 0) {
            ThrowException(VRAXV3_E_INVALID_ARG);
        }
        m_owner.Broadcast(
            [&](IFileHashGeneratorEventListener& l) { l.OnFileHashOpen(path, size); });
    }
    void OnRead(std::uint32_t bytesRead) override {
        m_owner.Broadcast(
            [bytesRead](IFileHashGeneratorEventListener& l) { l.OnFileHashRead(bytesRead); });
    }
    void OnEnd() override {
        m_owner.Broadcast([](IFileHashGeneratorEventListener& l) { l.OnFileHashEnd(); });
    }

private:
    CFileHashGeneratorImpl& m_owner;
};

CFileHashGeneratorImpl::CFileHashGeneratorImpl(IFileHashGeneratorCreator& creator) {
    utility::CObjectRelease<IFileHashGeneratorManager*> manager(
        creator.CreateFileHashGeneratorManager());
    if (!manager || !manager->IsName(CFileHashGeneratorManagerImpl::NAME)) {
        ThrowException(VRAXV3_E_FAIL);
    }
    m_manager.Reset(static_cast<CFileHashGeneratorManagerImpl*>(manager.Detach()));
    AddListener(m_manager.Get());
    m_routine = std::make_unique<CRoutine>(*this);
}

CFileHashGeneratorImpl::~CFileHashGeneratorImpl() = default;

bool CFileHashGeneratorImpl::IsName(const char* identity) const {
    return utility::IsSameName(identity, NAME) || CObjectHaveLastErrorImpl::IsBaseName(identity);
}

void CFileHashGeneratorImpl::AddListener(IFileHashGeneratorEventListener* listener) {
    if (listener != nullptr) {
        m_listeners.push_back(listener);
    }
}

void CFileHashGeneratorImpl::Generate() {
    try {
        m_routine->Generate();
    } catch (...) {
        Broadcast([](IFileHashGeneratorEventListener& l) { l.OnFileHashError(); });
        throw;
    }
}

void CFileHashGeneratorImpl::GetHash(std::vector<std::uint8_t>& hash) {
    if (!m_routine->GetHash(hash)) {
        ThrowException(VRAXV3_E_FAIL);
    }
}

void CFileHashGeneratorImpl::GetHashText(std::wstring& text) {
    if (!m_routine->GetHashText(text)) {
        ThrowException(VRAXV3_E_FAIL);
    }
}

void CFileHashGeneratorImpl::SetFilePath(const wchar_t* path) {
    if (path == nullptr) {
        ThrowException(VRAXV3_E_INVALID_ARG);
    }
    m_routine->SetPath(path);
}

void CFileHashGeneratorImpl::ClearFilePath() {
    m_routine->SetPath({});
}

void CFileHashGeneratorImpl::SetCallback(FileHashGeneratorCallback callback) {
    m_manager->SetCallback(callback);
}

void CFileHashGeneratorImpl::ClearCallback() {
    m_manager->SetCallback(nullptr);
}

void CFileHashGeneratorImpl::SetCallbackData(std::uint32_t userValue) {
    m_manager->SetCallbackData(userValue);
}

void CFileHashGeneratorImpl::ClearCallbackData() {
    m_manager->SetCallbackData(0);
}

IFileHashGenerator* CFileHashGeneratorCreatorImpl::CreateFileHashGenerator() {
    try {
        return utility::CreateObject<CFileHashGeneratorImpl>(*this);
    } catch (...) {
        Exception::ConvertCurrentException(); // releases a thrown library exception
        return nullptr;
    }
}

IFileHashGeneratorManager* CFileHashGeneratorCreatorImpl::CreateFileHashGeneratorManager() {
    auto* manager = utility::CreateObject<CFileHashGeneratorManagerImpl>();
    if (manager == nullptr) {
        return nullptr;
    }
    if (!manager->IsUsable()) {
        manager->Release();
        return nullptr;
    }
    return manager;
}

} // namespace VRAXLibV3::VRAX
