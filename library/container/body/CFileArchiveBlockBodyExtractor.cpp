#include "library/container/body/CFileArchiveBlockBodyExtractor.h"

#include "library/container/format/CException.h"

namespace VRAXLibV3::OVFile {

CFileArchiveBlockBodyExtractor::CFileArchiveBlockBodyExtractor(const CInputs& inputs)
    : m_reader(inputs.reader), m_inputs(inputs), m_containerSize(inputs.reader.GetSize()),
      m_file(inputs.writer, inputs.fileListeners, inputs.eventSize) {}

void CFileArchiveBlockBodyExtractor::CheckRange(std::uint64_t offset, std::uint64_t length) const {
    if (length > m_containerSize || offset > m_containerSize - length) {
        ThrowException(OVFILE_E_FORMAT);
    }
}

void CFileArchiveBlockBodyExtractor::SelectItem(std::uint64_t fileId,
                                                const CFileAttributeBlockData& entry,
                                                const std::wstring& baseFolder,
                                                CFileExtractorData& item) const {
    item.general = &entry;
    for (auto* op : m_inputs.operators) {
        op->GetData(fileId, item);
    }
    bool built = false;
    for (auto* op : m_inputs.operators) {
        if (op->MakePath(fileId, baseFolder, item.path, item.relative)) {
            built = true;
            break;
        }
    }
    if (!built) {
        ThrowException(OVFILE_E_INTERNAL);
    }
}

void CFileArchiveBlockBodyExtractor::Extract(const std::wstring& baseFolder) {
    IExtractWriter& writer = m_inputs.writer;
    std::wstring base = baseFolder;
    writer.CreateBaseFolder(base);
    m_inputs.listeners.Send([&](auto& l) { l.OnCreateBaseFolder(m_inputs.items, base); });
    if (base != baseFolder) {
        writer.CreateBaseFolder(base);
    }
    try {
        for (const auto& [fileId, entry] : m_inputs.items) {
            CFileExtractorData item;
            SelectItem(fileId, entry, base, item);
            writer.SetItem(&item);
            const bool extract =
                m_inputs.listeners.Ask([&](auto& l) { return l.OnExtractItem(item); });
            if (extract) {
                if (item.IsFolder()) {
                    writer.CreateFolder();
                } else {
                    ExtractFile(item);
                }
            }
            m_inputs.listeners.Send([&](auto& l) { l.OnExtractedItem(item); });
            writer.SetItem(nullptr);
        }
    } catch (...) {
        writer.SetItem(nullptr);
        writer.Finish(); // the folders made so far still get their times
        throw;
    }
    writer.Finish();
}

void CFileArchiveBlockBodyExtractor::ExtractFile(const CFileExtractorData& item) {
    if (item.FileSize() != 0) {
        CheckBody(item);
    }
    try {
        m_file.CreateFile(item);
        if (item.FileSize() != 0) {
            ExtractBody(item, m_file);
        }
        m_file.CloseFile(item);
    } catch (...) {
        m_file.CloseFileAfterError(item);
        throw;
    }
}

} // namespace VRAXLibV3::OVFile
