/*
 * Drives one extraction run. Extract wraps Run so that any failure frees the working buffer and
 * sends error end before rethrowing. Run sends start and checks the block size. It then sizes the
 * buffer, indexes the attribute part in one pass through a locked reader, and sends parsed.
 * Finally it hands everything to the body extractor from CreateBodyExtractor, which the type 20
 * class overrides.
 */
#include "library/container/body/CFileArchiveBlockEncExtractor.h"

#include <algorithm>

#include "library/container/attributes/CAttributeRecordStream.h"
#include "library/container/body/CFileArchiveBlockEncBodyExtractor.h"
#include "library/container/body/CFileArchiveBlockEncCompreBodyExtractor.h"
#include "library/container/format/CException.h"
#include "library/utility/ExceptionDiscard.h"

namespace VRAXLibV3::OVFile {

namespace {

// Working buffer: block size x 1024 bytes.
constexpr std::size_t BUFFER_BLOCKS = 1024;

} // namespace

void CFileArchiveBlockEncExtractor::AddListener(IExtractorEventListener* listener) {
    // Each listener joins both targets, so one object receives the run's events and the body
    // extractor's item events.
    m_listeners.AddListener(listener);
    m_bodyListeners.AddListener(listener);
}

void CFileArchiveBlockEncExtractor::AddFileWriterListener(
    IBodyExtractorFileWriterEventListener* listener) {
    m_fileListeners.AddListener(listener);
}

void CFileArchiveBlockEncExtractor::AllocateBuffers(std::size_t size) {
    m_buffer.assign(size, 0);
}

void CFileArchiveBlockEncExtractor::FreeBuffers() {
    // Swapping with an empty vector releases the memory, which clear would keep as capacity.
    std::vector<std::uint8_t>().swap(m_buffer);
}

std::unique_ptr<CFileArchiveBlockBodyExtractor> CFileArchiveBlockEncExtractor::CreateBodyExtractor(
    const CFileArchiveBlockBodyExtractor::CInputs& inputs) {
    return std::make_unique<CFileArchiveBlockEncBodyExtractor>(inputs, m_inputs.keyData,
                                                               m_inputs.contentKey, m_buffer);
}

void CFileArchiveBlockEncExtractor::Extract() {
    try {
        Run();
    } catch (...) {
        FreeBuffers();
        try {
            m_listeners.Send([](auto& l) { l.OnErrorEnd(); });
        } catch (...) {
            Exception::DiscardCurrentException(); // the run's own failure is the one reported
        }
        throw;
    }
}

void CFileArchiveBlockEncExtractor::Run() {
    m_listeners.Send([&](auto& l) { l.OnStart(m_inputs.archivePath); });
    const std::uint32_t bs = m_inputs.keyData.blockSize;
    // A block size of 0 is refused here, since it would give an empty working buffer. Block size
    // 16 gives 16384 bytes.
    if (bs == 0) {
        ThrowException(OVFILE_E_FORMAT);
    }
    AllocateBuffers(static_cast<std::size_t>(bs) * BUFFER_BLOCKS);

    // One pass over the attribute part checks every record and keeps what the walk needs.
    CLockedFileReader file(m_inputs.reader);
    CAttributeIndex index;
    CAttributeRecordStream(file, m_inputs.archive, m_inputs.keyData, m_inputs.contentKey,
                           m_inputs.utility, m_buffer.size())
        .Index(index);
    m_listeners.Send([&](auto& l) { l.OnParsed(index.Count(), index.TotalSize()); });

    // The buffer's length also serves as eventSize, so written events and the streams' window
    // match the working buffer.
    const CFileArchiveBlockBodyExtractor::CInputs bodyInputs{file,
                                                             index,
                                                             m_inputs.archive,
                                                             m_inputs.keyData,
                                                             m_inputs.contentKey,
                                                             m_inputs.utility,
                                                             m_inputs.writer,
                                                             m_bodyListeners,
                                                             m_fileListeners,
                                                             m_buffer.size(),
                                                             m_inputs.filter,
                                                             m_inputs.failures,
                                                             m_inputs.passFailedItems};
    // The body extractor is a temporary, destroyed with its pipeline stopped before the buffer is
    // freed, on success or during unwinding.
    CreateBodyExtractor(bodyInputs)->Extract(m_inputs.outputFolder);

    // Freed before end is sent; on failure Extract frees it instead.
    FreeBuffers();
    m_listeners.Send([](auto& l) { l.OnEnd(); });
}

std::unique_ptr<CFileArchiveBlockBodyExtractor>
CFileArchiveBlockEncCompreExtractor::CreateBodyExtractor(
    const CFileArchiveBlockBodyExtractor::CInputs& inputs) {
    // Same inputs and shared buffer as type 18; only the body extractor class differs.
    return std::make_unique<CFileArchiveBlockEncCompreBodyExtractor>(inputs, m_inputs.keyData,
                                                                     m_inputs.contentKey, m_buffer);
}

} // namespace VRAXLibV3::OVFile
