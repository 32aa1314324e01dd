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
    std::vector<std::uint8_t> m_hash;
    bool m_error = false;
};

} // namespace VRAX::PortableTivorn
