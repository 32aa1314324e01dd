#pragma once
#include <cstdint>
#include <string>

#include "library/engine/ExtractorProtocol.h"
#include "library/interface/IObjectHaveLastError.h"

namespace VRAXLibV3::VRAX {

// A snapshot of an extraction's progress; it does not change once handed out. Its last error
// is the manager's at the time of the snapshot.
class IExtractorStatus : public IObjectHaveLastError {
public:
    virtual std::uint32_t GetState() const = 0;
    virtual std::wstring GetArchivePath() const = 0;
    virtual std::uint64_t GetTotalCount() const = 0;
    virtual std::uint64_t GetTotalSize() const = 0;
    virtual std::uint64_t GetDoneCount() const = 0;
    virtual std::uint64_t GetDoneSize() const = 0;
    virtual std::uint32_t GetFileState() const = 0;
    virtual std::wstring GetItemPath() const = 0;
    virtual std::wstring GetItemName() const = 0;
    virtual std::uint64_t GetItemSize() const = 0;
    virtual std::uint64_t GetItemWritten() const = 0;
    // The folder the items go into (the output folder, or the subfolder made for them); empty
    // until it is known.
    virtual std::wstring GetBaseFolder() const = 0;
    virtual VRAXV3_EXTRACTOR_OUTCOME GetOutcome() const = 0;
};

} // namespace VRAXLibV3::VRAX
