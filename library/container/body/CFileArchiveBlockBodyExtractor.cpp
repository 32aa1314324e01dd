#include "library/container/body/CFileArchiveBlockBodyExtractor.h"

#include <cerrno>

#include "library/container/body/FailureKind.h"
#include "library/container/format/CException.h"
#include "library/utility/ExceptionDiscard.h"

namespace VRAXLibV3::OVFile {

CFileArchiveBlockBodyExtractor::CFileArchiveBlockBodyExtractor(const CInputs& inputs)
    : m_file(inputs.file), m_inputs(inputs), m_containerSize(inputs.file.GetSize()),
      m_fileWriter(inputs.writer, inputs.fileListeners, inputs.eventSize) {}

namespace {

// Whether a system failure belongs to the item's place (its name, its folder, what stands
// there), so that the next item may well succeed. Anything else concerns the whole
// destination: every later item would fail the same way.
bool IsItemFailure(int error) {
    switch (error) {
    case ENOTDIR:
    case EISDIR:
    case EACCES:
    case EPERM:
    case ENAMETOOLONG:
    case ELOOP:
    case EEXIST:
    case ENOTEMPTY:
    case ENOENT:
    case EINVAL:
    case EILSEQ:
    case ETXTBSY:
    case EBUSY:
    case EFBIG:
    case EMLINK:
    case EOVERFLOW:
        return true;
    default:
        return false;
    }
}

bool HasBody(const CFileAttributeBlockData& entry) {
    return (entry.general.attributes & OVFILE_ATTRIBUTE_DIRECTORY) == 0 &&
           entry.general.fileSize != 0;
}

} // namespace

std::unique_ptr<CAttributeRecordStream> CFileArchiveBlockBodyExtractor::NewStream() const {
    return std::make_unique<CAttributeRecordStream>(m_inputs.file, m_inputs.archive,
                                                    m_inputs.keyData, m_inputs.contentKey,
                                                    m_inputs.utility, m_inputs.eventSize);
}

bool CFileArchiveBlockBodyExtractor::DecodeNext(CBodyDecodePipeline& pipeline) {
    while (m_bodies->NextItem(m_inputs.index)) {
        const CFileAttributeBlockData& entry = m_bodies->Entry();
        if (!HasBody(entry)) {
            continue;
        }
        if (m_bodiesToPass != 0) {
            --m_bodiesToPass; // skipped before the pipeline started
            continue;
        }
        CFileExtractorData item;
        item.general = &entry;
        for (auto* op : m_bodies->Operators()) {
            op->GetData(entry.fileId, item);
        }
        CheckBody(item);
        DecodeBody(item, pipeline);
        return true;
    }
    return false;
}

CBodyDecodePipeline& CFileArchiveBlockBodyExtractor::Pipeline(std::size_t body) {
    if (!m_pipeline) {
        m_firstBody = body;
        m_bodiesToPass = body;
        m_bodies = NewStream();
        m_pipeline = std::make_unique<CBodyDecodePipeline>(
            ChunkSize(), OVFILE_DECODE_CHUNKS,
            [this](std::size_t, CBodyDecodePipeline& pipeline) { return DecodeNext(pipeline); });
    }
    return *m_pipeline;
}

void CFileArchiveBlockBodyExtractor::SkipBody(std::size_t body) {
    // Before the first body taken there is no worker: a listing starts none at all.
    if (m_pipeline) {
        m_pipeline->Skip(body - m_firstBody);
    }
}

void CFileArchiveBlockBodyExtractor::CheckRange(std::uint64_t offset, std::uint64_t length) const {
    if (length > m_containerSize || offset > m_containerSize - length) {
        ThrowException(OVFILE_E_FORMAT);
    }
}

void CFileArchiveBlockBodyExtractor::SelectItem(const CFileAttributeBlockData& entry,
                                                const OperatorList& operators,
                                                const std::wstring& baseFolder, CItemPathTree& tree,
                                                CFileExtractorData& item) const {
    item.general = &entry;
    for (auto* op : operators) {
        op->GetData(entry.fileId, item);
    }
    item.baseFolder = &baseFolder;
    tree.SetCurrent(&entry);
    for (auto* op : operators) {
        item.node = op->MakePath(entry.fileId, tree);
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
    m_inputs.listeners.Send([&](auto& l) { l.OnCreateBaseFolder(m_inputs.index, base); });
    if (base != baseFolder) {
        writer.CreateBaseFolder(base);
    }
    CItemPathTree tree(m_inputs.index); // the writer keeps its folder nodes until Finish
    std::size_t body = 0;               // bodies so far, in the worker's numbering
    try {
        const std::unique_ptr<CAttributeRecordStream> walk = NewStream();
        while (walk->NextItem(m_inputs.index)) {
            const CFileAttributeBlockData& entry = walk->Entry();
            CFileExtractorData item;
            SelectItem(entry, walk->Operators(), base, tree, item);
            // An item not chosen still counts as walked, so that progress reaches its end; the
            // file system is never asked about it.
            bool extract = m_inputs.filter == nullptr || m_inputs.filter->IsSelected(item);
            bool failed = false;
            if (extract) {
                try {
                    writer.SetItem(&item);
                    extract =
                        m_inputs.listeners.Ask([&](auto& l) { return l.OnExtractItem(item); });
                    if (extract && item.IsFolder()) {
                        writer.CreateFolder();
                    }
                } catch (...) {
                    OnItemFailure(item);
                    failed = true;
                }
            }
            if (extract && !failed && !item.IsFolder()) {
                ExtractFile(item, body);
            } else if (HasBody(entry)) {
                SkipBody(body);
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

void CFileArchiveBlockBodyExtractor::OnItemFailure(const CFileExtractorData& item) {
    const int error = SystemFailure();
    if (error == 0) {
        throw;
    }
    const bool ends = !m_inputs.passFailedItems || !IsItemFailure(error);
    if (m_inputs.failures != nullptr) {
        m_inputs.failures->OnFailedItem(item, error, ends);
    }
    if (ends) {
        throw;
    }
    Exception::DiscardCurrentException();
}

void CFileArchiveBlockBodyExtractor::ExtractFile(const CFileExtractorData& item, std::size_t body) {
    if (item.FileSize() != 0) {
        try {
            CheckBody(item);
        } catch (...) {
            OnBodyFailure(item);
            SkipBody(body); // reported and passed over: its body is not wanted
            return;
        }
    }
    bool taken = false; // the body went through the pipeline, whole or abandoned
    try {
        m_fileWriter.CreateFile(item);
        if (item.FileSize() != 0) {
            taken = true;
            Pipeline(body).Take(body - m_firstBody,
                                [&](const std::uint8_t* data, std::size_t size) {
                                    m_fileWriter.Write(item, data, size);
                                });
        }
        m_fileWriter.CloseFile(item);
    } catch (...) {
        m_fileWriter.CloseFileAfterError(item);
        if (IsFormatFailure()) {
            OnBodyFailure(item);
            return;
        }
        OnItemFailure(item);
        if (!taken && item.FileSize() != 0) {
            SkipBody(body); // never created: its body is not wanted
        }
    }
}

} // namespace VRAXLibV3::OVFile
