#pragma once
#include <cstddef>
#include <cstdint>

#include "library/container/body/IBodyExtractorFileWriterEventListener.h"
#include "library/container/body/IExtractWriter.h"
#include "library/container/format/CFileExtractorData.h"
#include "library/container/format/TEventTarget.h"
#include "library/utility/noncopyable.h"

namespace VRAXLibV3::OVFile {

// The extract writer seen by the body extractors: each step sends its file event.
class CFileArchiveBlockBodyExtractorFileWriter : private utility::noncopyable {
public:
    using Listeners = TEventTarget<IBodyExtractorFileWriterEventListener>;

    // Written events report at most eventSize bytes each, however large a write is.
    CFileArchiveBlockBodyExtractorFileWriter(IExtractWriter& writer, const Listeners& listeners,
                                             std::size_t eventSize)
        : m_writer(writer), m_listeners(listeners), m_eventSize(eventSize) {}

    void CreateFile(const CFileExtractorData& item);
    void Write(const CFileExtractorData& item, const std::uint8_t* data, std::size_t size);
    void CloseFile(const CFileExtractorData& item);
    // Removes the file and sends error closed file; never throws.
    void CloseFileAfterError(const CFileExtractorData& item);

private:
    IExtractWriter& m_writer;
    const Listeners& m_listeners;
    std::size_t m_eventSize;
};

} // namespace VRAXLibV3::OVFile
