#include "app/shell/CGenerateFileHash.h"

#include "app/shell/CFileHashWorkerSession.h"

namespace VRAX::PortableTivorn {

bool CGenerateFileHash::Run(const std::wstring& path, const CExtractFrontEnd& frontEnd,
                            std::vector<std::uint8_t>& hash) {
    CFileHashWorkerSession session(path, frontEnd, m_tick);
    if (session.Start()) {
        frontEnd.runner.RunFileHash(session);
    }
    if (session.Result() != CWorkerSession::SESSION_RESULT_DONE) {
        return false;
    }
    hash = session.GetHash();
    return true;
}

} // namespace VRAX::PortableTivorn
