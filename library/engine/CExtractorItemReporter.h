#pragma once
#include <cstdint>
#include <string>

#include "library/container/body/IBodyExtractorFileWriterEventListener.h"
#include "library/container/body/IExtractorEventListener.h"
#include "library/container/body/IItemCheckListener.h"
#include "library/container/body/IItemFailureListener.h"
#include "library/engine/ExtractorProtocol.h"

namespace VRAXLibV3::VRAX {

// The listener that hands items to the application. In the list and test modes it is
// registered after the extractor's manager and its answer decides whether a body is read: in
// the list mode none is (every item is reported instead), in the test mode every one is, and a
// damaged one is reported. In the extract and stream modes it comes first, so the manager's
// answer stands, and reports each damaged item passed over, each item the host could not take
// (FAILED_ITEM), each item written under a shortened name (RENAMED_ITEM) and, when asked, each
// item done (WRITTEN_ITEM).
class CExtractorItemReporter final : public OVFile::IExtractorEventListener,
                                     public OVFile::IItemCheckListener,
                                     public OVFile::IItemFailureListener,
                                     public OVFile::IBodyExtractorFileWriterEventListener {
public:
    // reportWritten: whether each item done is reported in the extract and stream modes.
    CExtractorItemReporter(_VRAXV3_EXTRACTOR_MODE mode, VRAXV3_EXTRACTOR_CALLBACK callback,
                           std::uint32_t data, bool reportWritten = false)
        : m_mode(mode), m_callback(callback), m_data(data), m_reportWritten(reportWritten) {}

    // The item's path relative to the container's root.
    static std::wstring RelativePath(const OVFile::CFileExtractorData& item);

    void OnStart(const std::wstring&) override {}
    void OnParsed(std::uint64_t, std::uint64_t) override {}
    void OnEnd() override {}
    void OnErrorEnd() override {}
    void OnCreateBaseFolder(const OVFile::CAttributeIndex&, std::wstring&) override {}
    bool OnExtractItem(const OVFile::CFileExtractorData& item) override;
    void OnExtractedItem(const OVFile::CFileExtractorData& item) override;
    void OnDamagedItem(const OVFile::CFileExtractorData& item) override;
    void OnFailedItem(const OVFile::CFileExtractorData& item, int error,
                      bool ends) noexcept override;
    void OnCreateFile(const OVFile::CFileExtractorData&) override {}
    void OnClosedFile(const OVFile::CFileExtractorData& item) override;
    void OnErrorClosedFile(const OVFile::CFileExtractorData&) override {}
    void OnWrittenFile(const OVFile::CFileExtractorData&, std::uint64_t) override {}

private:
    void Report(std::uint32_t event, const OVFile::CFileExtractorData& item,
                std::uint32_t error = 0, bool ends = false) const;
    // An item done: WRITTEN_ITEM when asked for, RENAMED_ITEM when its name was shortened.
    void ReportWritten(const OVFile::CFileExtractorData& item) const;

    _VRAXV3_EXTRACTOR_MODE m_mode;
    VRAXV3_EXTRACTOR_CALLBACK m_callback;
    std::uint32_t m_data;
    bool m_reportWritten;
    bool m_folderDue = false; // the current item is a folder to report once it is made
};

} // namespace VRAXLibV3::VRAX
