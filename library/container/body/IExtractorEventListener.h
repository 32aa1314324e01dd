#pragma once
#include <cstdint>
#include <string>

#include "library/container/body/IBodyExtractorEventListener.h"

namespace VRAXLibV3::OVFile {

// Events of one extraction run, around those of the item walk.
class IExtractorEventListener : public IBodyExtractorEventListener {
public:
    virtual void OnStart(const std::wstring& archivePath) = 0;
    virtual void OnParsed(std::uint64_t itemCount, std::uint64_t totalSize) = 0;
    virtual void OnEnd() = 0;
    // Sent when the run fails; must not throw.
    virtual void OnErrorEnd() = 0;
};

} // namespace VRAXLibV3::OVFile
