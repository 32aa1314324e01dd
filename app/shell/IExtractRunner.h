#pragma once

namespace VRAX::PortableTivorn {

class CExtractWorkerSession;
class CFileHashWorkerSession;

// Runs the workers of an extraction: the session has started, and the front end feeds it
// until it has ended (its progress window's event loop, or a loop on the calling thread).
class IExtractRunner {
public:
    virtual ~IExtractRunner() = default;

    virtual void RunExtraction(CExtractWorkerSession& session) = 0;
    virtual void RunFileHash(CFileHashWorkerSession& session) = 0;
    // Polled while a worker runs and between containers: true once the user asked to stop.
    virtual bool IsCancelRequested() = 0;
};

} // namespace VRAX::PortableTivorn
