/*
 * Wraps an extract writer so that each file step also reaches the file-writer listeners. Create
 * file is announced before the writer creates the file, and closed file is sent after the writer
 * closes it. Each write goes to the writer in one call and is then reported as a series of written
 * events.
 */
#include "library/container/body/CFileArchiveBlockBodyExtractorFileWriter.h"

#include <algorithm>

#include "library/utility/ExceptionDiscard.h"

namespace VRAXLibV3::OVFile {

void CFileArchiveBlockBodyExtractorFileWriter::CreateFile(const CFileExtractorData& item) {
    m_listeners.Send([&](auto& l) { l.OnCreateFile(item); });
    m_writer.CreateFile();
}

void CFileArchiveBlockBodyExtractorFileWriter::Write(const CFileExtractorData& item,
                                                     const std::uint8_t* data, std::size_t size) {
    m_writer.Write(data, size);
    // Splits the report into events of at most m_eventSize bytes. For example, 10000 bytes with
    // eventSize 4096 send events of 4096, 4096 and 1808. A write of 0 bytes sends no event.
    while (size > 0) {
        const std::size_t piece = std::min(size, m_eventSize);
        m_listeners.Send([&](auto& l) { l.OnWrittenFile(item, piece); });
        size -= piece;
    }
}

void CFileArchiveBlockBodyExtractorFileWriter::CloseFile(const CFileExtractorData& item) {
    m_writer.CloseFile();
    m_listeners.Send([&](auto& l) { l.OnClosedFile(item); });
}

void CFileArchiveBlockBodyExtractorFileWriter::CloseFileAfterError(const CFileExtractorData& item) {
    m_writer.CloseFileAfterError();
    try {
        m_listeners.Send([&](auto& l) { l.OnErrorClosedFile(item); });
    } catch (...) {
        Exception::DiscardCurrentException(); // the first failure is the one reported
    }
}

} // namespace VRAXLibV3::OVFile
