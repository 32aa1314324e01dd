#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "capi/CItemWalk.h"
#include "capi/CStatusText.h"
#include "capi/tivorn.h"
#include "library/engine/IArchiveFile.h"
#include "library/engine/IExtractorManager.h"
#include "library/utility/CObjectRelease.h"
#include "library/utility/TSecureAllocator.h"

namespace VRAX::Capi {

// What one tivorn handle holds: the open container, the secrets set for the next unlock, the
// patterns, the walk, the progress callback and the last failure. Every operation throws; the
// C boundary (tivorn.cpp) turns what it throws into a status and keeps it here.
class CContainerHandle {
public:
    CContainerHandle();
    ~CContainerHandle();
    CContainerHandle(const CContainerHandle&) = delete;
    CContainerHandle& operator=(const CContainerHandle&) = delete;

    // Each closes what was open and forgets the secrets.
    void OpenPath(const std::string& path);
    void OpenFd(int fd);
    void OpenMemory(const void* data, std::size_t size);

    // Singles first, then the multi-factor masks of the container.
    std::vector<std::uint32_t> AcceptedKeys();
    const std::string& InfoText();

    void SetPassword(const char* utf8, std::size_t size);
    // Both hash the key file at once (the secret kept is its hash).
    void SetKeyFile(const std::string& path);
    void SetKeyFileBytes(const void* data, std::size_t size);
    void SetPrivateKey(const void* der, std::size_t size);
    void Unlock();

    void AddPattern(int kind, const char* glob);
    void ClearPatterns();

    // The next item, or null after the last.
    const CWalkEntry* Next();
    const CWalkEntry* Find(const std::string& path);
    void Rewind() { m_walk.reset(); }
    std::size_t Read(void* buffer, std::size_t size);

    void SetProgress(tivorn_progress_fn fn, void* user) {
        m_progress = fn;
        m_progressUser = user;
    }
    void Extract(const std::string& folder, unsigned flags);

    // The last call's failure (status 0 after a success).
    CStatusText error;

private:
    // Opens the engine's archive file on the path and checks its version.
    void OpenEnginePath(const std::wstring& path);
    void Close();
    void WipeSecrets();
    VRAXLibV3::VRAX::IArchiveFile& Opened() const;
    VRAXLibV3::VRAX::IArchiveFile& Unlocked() const;
    // Engine event during Extract (the calling thread).
    static void OnEngineEvent(std::uint32_t data, std::uint32_t event, void* sender);
    void OnProgress();

    VRAXLibV3::utility::CObjectRelease<VRAXLibV3::VRAX::IArchiveFile*> m_archive;
    bool m_open = false;
    std::string m_info;
    VRAXLibV3::utility::CSecureBytes m_password; // UTF-8
    VRAXLibV3::utility::CSecureBytes m_keyFileHash;
    VRAXLibV3::utility::CSecureBytes m_privateKey;
    bool m_hasPassword = false;
    bool m_hasKeyFile = false;
    bool m_hasPrivateKey = false;
    CPatterns m_patterns;
    std::unique_ptr<CItemWalk> m_walk;
    tivorn_progress_fn m_progress = nullptr;
    void* m_progressUser = nullptr;
    VRAXLibV3::utility::CObjectRelease<VRAXLibV3::VRAX::IExtractorManager*> m_manager;
    bool m_cancelSent = false;
};

} // namespace VRAX::Capi
