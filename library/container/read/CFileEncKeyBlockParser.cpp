/*
 * Reads the key block head into a local CEncodeInfoData and moves it out at the end, so a failed
 * read leaves the caller's data as it was.
 */
#include "library/container/read/CFileEncKeyBlockParser.h"

#include "library/container/format/CException.h"
#include "library/container/read/CBufferReaderImpl.h"

namespace VRAXLibV3::OVFile {

void CFileEncKeyBlockParser::Parse() {
    if (m_block.type != m_type || m_block.payload.size() <= CEncodeInfoData::HEAD_SIZE) {
        ThrowException(OVFILE_E_FORMAT);
    }
    CBufferReaderImpl reader(m_block.payload.data(), m_block.payload.size());
    CEncodeInfoData data;
    reader.ReadDword(data.keyLength);
    reader.ReadDword(data.blockSize);
    reader.ReadDword(data.algorithm);
    reader.ReadDword(data.mode);
    // Whatever follows the four dwords becomes the method bytes.
    reader.ReadRest(data.methodBytes);
    m_data = std::move(data);
}

} // namespace VRAXLibV3::OVFile
