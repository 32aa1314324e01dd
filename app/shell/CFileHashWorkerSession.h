#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/shell/CWorkerSession.h"
#include "app/stl/CFileHashGenerator.h"

namespace VRAX::PortableTivorn {

// The key-file hashing dialog's logic: hashes one file on a worker and ends with the hash, or
// with "作業を中断しました" after a cancel or the analysis-failed message.
class CFileHashWorkerSession final : public CWorkerSession {
public:
    CFileHashWorkerSession(std::wstring path, const CExtractFrontEnd& frontEnd,
                           std::chrono::milliseconds tick = std::chrono::milliseconds(1000));
    ~CFileHashWorkerSession() override;

    const std::wstring& GetPath() const { return m_path; }
    // The hash after a SESSION_RESULT_DONE.
    const std::vector<std::uint8_t>& GetHash() const { return m_hash; }
    // The bytes hashed and the key file's size as the last status snapshot gave them (0 and
    // 0 before the file was opened), and the share done in whole percent.
    std::uint64_t GetHashedSize() const { return m_hashedSize; }
    std::uint64_t GetFileSize() const { return m_fileSize; }
    std::uint32_t GetPercent() const;

protected:
    std::unique_ptr<Thread::CWorkerThread> CreateWorker() override;
    void ReportSetUpFailure() override;
    void HandleEvent(const WndEvent::CEvent& event) override;
    bool HasOperation() const override { return static_cast<bool>(m_manager); }
    void Refresh() override;
    void CancelOperation() override;
    SESSION_RESULT Finish(bool workerSucceeded) override;

private:
    std::wstring m_path;
    VRAXLibV3::STL::CFileHashGenerator m_generator;
    VRAXLibV3::STL::CFileHashGeneratorManager m_manager;
    // Takes the sizes from a status snapshot and tells the front end.
    void ReadProgress();

    std::vector<std::uint8_t> m_hash;
    std::uint64_t m_hashedSize = 0;
    std::uint64_t m_fileSize = 0;
    bool m_error = false;
};

} // namespace VRAX::PortableTivorn
