#include "app/stl/CFileHashGenerator.h"

namespace VRAXLibV3::STL {

std::uint32_t CFileHashGeneratorStatus::GetState() const {
    std::uint32_t state = 0;
    Check(Core().FileHashGeneratorStatusGetState(m_handle, &state));
    return state;
}

std::uint64_t CFileHashGeneratorStatus::GetFileSize() const {
    std::uint64_t size = 0;
    Check(Core().FileHashGeneratorStatusGetFileSize(m_handle, &size));
    return size;
}

std::uint64_t CFileHashGeneratorStatus::GetHashedSize() const {
    std::uint64_t size = 0;
    Check(Core().FileHashGeneratorStatusGetHashedSize(m_handle, &size));
    return size;
}

CFileHashGeneratorStatus CFileHashGeneratorManager::GetStatus() const {
    VRAX::IObject* status = nullptr;
    Check(RequireCore().FileHashGeneratorManagerGetStatus(m_handle, &status));
    return CFileHashGeneratorStatus(status);
}

void CFileHashGeneratorManager::Cancel() const {
    Check(RequireCore().FileHashGeneratorManagerCancel(m_handle));
}

void CFileHashGenerator::Create() {
    VRAX::IObject* handle = nullptr;
    Check(Core().CreateFileHashGenerator(&handle));
    Reset(handle);
}

void CFileHashGenerator::SetFilePath(const std::wstring& path) {
    Check(Core().FileHashGeneratorSetFilePath(m_handle, path.c_str()));
}

void CFileHashGenerator::SetCallback(VRAX::FileHashGeneratorCallback callback) {
    Check(Core().FileHashGeneratorSetCallback(m_handle, callback));
}

void CFileHashGenerator::SetCallbackData(std::uint32_t data) {
    Check(Core().FileHashGeneratorSetCallbackData(m_handle, data));
}

void CFileHashGenerator::Generate() {
    Check(Core().FileHashGeneratorGenerate(m_handle));
}

std::vector<std::uint8_t> CFileHashGenerator::GetHash() const {
    std::uint32_t required = 0;
    const std::uint32_t status = Core().FileHashGeneratorGetHash(m_handle, nullptr, 0, &required);
    if (status != VRAXV3_E_BUFFER_SIZE) {
        Check(status);
        return {};
    }
    std::vector<std::uint8_t> hash(required);
    Check(Core().FileHashGeneratorGetHash(m_handle, hash.data(), required, &required));
    return hash;
}

} // namespace VRAXLibV3::STL
