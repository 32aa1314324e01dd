#pragma once
#include <string>

#include "app/shell/ExtractFrontEndTypes.h"

namespace VRAX::PortableTivorn {

// Where the events and status of a running extraction, listing, test or key-file hash go.
// Called on the front end's own thread.
class IExtractProgressSink {
public:
    virtual ~IExtractProgressSink() = default;

    virtual void OnExtractStarted(const std::wstring& archivePath) = 0;
    virtual void OnExtractProgress(const CExtractProgressState& state) = 0;
    // The worker has ended (before any end message is shown). The last OnExtractProgress
    // carried its final status: where the items went and what was written.
    virtual void OnExtractEnded() = 0;
    // One item of the container being listed, in the container's order.
    virtual void OnListedItem(const CExtractListedItem&) {}
    // An item whose body failed its checks during a test, or an extraction that passes over
    // damaged items; the run goes on with the next.
    virtual void OnDamagedItem(const CExtractListedItem&) {}
    // An item the host could not take (systemError says why); its partial file is gone. Unless
    // the request stops at write failures, the run goes on with the next.
    virtual void OnFailedItem(const CExtractListedItem&) {}
    // An item written under a shorter name (hostPath) than its own, which is too long for the
    // host.
    virtual void OnRenamedItem(const CExtractListedItem&) {}
    // An item done by an extraction (a file written, a folder made) or a stream (a file's
    // bytes sent); only when the request asks for them (reportWritten).
    virtual void OnWrittenItem(const CExtractListedItem&) {}
    // An include pattern of the request matched no item of the container (after its run).
    virtual void OnPatternUnmatched(const std::wstring&) {}
    // A key file is being hashed.
    virtual void OnHashProgress(const std::wstring& path) = 0;
};

} // namespace VRAX::PortableTivorn
