#include "library/container/body/CFileArchiveBlockBodyExtractor.h"

#include "library/container/format/CException.h"

namespace VRAXLibV3::OVFile {

CFileArchiveBlockBodyExtractor::CFileArchiveBlockBodyExtractor(const CInputs& inputs)
    : m_reader(inputs.reader), m_inputs(inputs), m_containerSize(inputs.reader.GetSize()),
      m_file(inputs.writer, inputs.fileListeners, inputs.eventSize),
      m_nextBody(inputs.items.begin()) {}

namespace {

bool HasBody(const CFileAttributeBlockData& entry) {
    return (entry.general.attributes & OVFILE_ATTRIBUTE_DIRECTORY) == 0 &&
           entry.general.fileSize != 0;
}

} // namespace

bool CFileArchiveBlockBodyExtractor::DecodeNext(CBodyDecodePipeline& pipeline) {
    const auto end = m_inputs.items.end();
    while (m_nextBody != end && !HasBody(m_nextBody->second)) {
        ++m_nextBody;
    }
    if (m_nextBody == end) {
        return false;
    }
    const auto& [fileId, entry] = *m_nextBody++;
    CFileExtractorData item;
    item.general = &entry;
    for (auto* op : m_inputs.operators) {
        op->GetData(fileId, item);
    }
    CheckBody(item);
    DecodeBody(item, pipeline);
    return true;
}

CBodyDecodePipeline& CFileArchiveBlockBodyExtractor::Pipeline() {
    if (!m_pipeline) {
        m_nextBody = m_inputs.items.begin();
        m_pipeline = std::make_unique<CBodyDecodePipeline>(
            ChunkSize(), OVFILE_DECODE_CHUNKS,
            [this](std::size_t, CBodyDecodePipeline& pipeline) { return DecodeNext(pipeline); });
    }
    return *m_pipeline;
}

void CFileArchiveBlockBodyExtractor::CheckRange(std::uint64_t offset, std::uint64_t length) const {
    if (length > m_containerSize || offset > m_containerSize - length) {
        ThrowException(OVFILE_E_FORMAT);
    }
}

void CFileArchiveBlockBodyExtractor::SelectItem(std::uint64_t fileId,
                                                const CFileAttributeBlockData& entry,
                                                const std::wstring& baseFolder, CItemPathTree& tree,
                                                CFileExtractorData& item) const {
    item.general = &entry;
    for (auto* op : m_inputs.operators) {
        op->GetData(fileId, item);
    }
    item.baseFolder = &baseFolder;
    for (auto* op : m_inputs.operators) {
        item.node = op->MakePath(fileId, tree);
        if (item.node != nullptr) {
            break;
        }
    }
    if (item.node == nullptr) {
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
    CItemPathTree tree(m_inputs.items); // the writer keeps its nodes until Finish
    std::size_t body = 0;               // bodies so far, in the worker's numbering
    try {
        for (const auto& [fileId, entry] : m_inputs.items) {
            CFileExtractorData item;
            SelectItem(fileId, entry, base, tree, item);
            writer.SetItem(&item);
            const bool extract =
                m_inputs.listeners.Ask([&](auto& l) { return l.OnExtractItem(item); });
            if (extract) {
                if (item.IsFolder()) {
                    writer.CreateFolder();
                } else {
                    ExtractFile(item, body);
                }
            } else if (HasBody(entry)) {
                Pipeline().Skip(body);
            }
            body += HasBody(entry) ? 1 : 0;
            m_inputs.listeners.Send([&](auto& l) { l.OnExtractedItem(item); });
            writer.SetItem(nullptr);
        }
    } catch (...) {
        m_pipeline.reset(); // the worker stops before the folders are finished
        writer.SetItem(nullptr);
        writer.Finish(); // the folders made so far still get their times
        throw;
    }
    m_pipeline.reset();
    writer.Finish();
}

void CFileArchiveBlockBodyExtractor::OnBodyFailure(const CFileExtractorData&) {
    throw;
}

void CFileArchiveBlockBodyExtractor::ExtractFile(const CFileExtractorData& item, std::size_t body) {
    if (item.FileSize() != 0) {
        try {
            CheckBody(item);
        } catch (...) {
            OnBodyFailure(item);
            Pipeline().Skip(body); // reported and passed over: its body is not wanted
            return;
        }
    }
    try {
        m_file.CreateFile(item);
        if (item.FileSize() != 0) {
            Pipeline().Take(body, [&](const std::uint8_t* data, std::size_t size) {
                m_file.Write(item, data, size);
            });
        }
        m_file.CloseFile(item);
    } catch (...) {
        m_file.CloseFileAfterError(item);
        OnBodyFailure(item);
    }
}

} // namespace VRAXLibV3::OVFile
