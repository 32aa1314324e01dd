#pragma once
#include <cstdint>
#include <string>

#include "library/container/body/IExtractorEventListener.h"
#include "library/container/body/IItemCheckListener.h"
#include "library/engine/ExtractorProtocol.h"

namespace VRAXLibV3::VRAX {

// The listener that hands items to the application in the list and test modes. Registered
// after the extractor's manager, its answer decides whether a body is read: in the list mode
// none is (every item is reported instead), in the test mode every one is, and a damaged one is
// reported. Nothing is reported in the extract mode.
class CExtractorItemReporter final : public OVFile::IExtractorEventListener,
                                     public OVFile::IItemCheckListener {
public:
    CExtractorItemReporter(_VRAXV3_EXTRACTOR_MODE mode, VRAXV3_EXTRACTOR_CALLBACK callback,
                           std::uint32_t data)
        : m_mode(mode), m_callback(callback), m_data(data) {}

    // The item's path relative to the container's root.
    static std::wstring RelativePath(const OVFile::CFileExtractorData& item);

    void OnStart(const std::wstring&) override {}
    void OnParsed(std::uint64_t, std::uint64_t) override {}
    void OnEnd() override {}
    void OnErrorEnd() override {}
    void OnCreateBaseFolder(const OVFile::CAttributeIndex&, std::wstring&) override {}
    bool OnExtractItem(const OVFile::CFileExtractorData& item) override;
    void OnExtractedItem(const OVFile::CFileExtractorData&) override {}
    void OnDamagedItem(const OVFile::CFileExtractorData& item) override;

private:
    void Report(std::uint32_t event, const OVFile::CFileExtractorData& item) const;

    _VRAXV3_EXTRACTOR_MODE m_mode;
    VRAXV3_EXTRACTOR_CALLBACK m_callback;
    std::uint32_t m_data;
};

} // namespace VRAXLibV3::VRAX
