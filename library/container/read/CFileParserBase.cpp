#include "library/container/read/CFileParserBase.h"

#include "library/container/format/CException.h"

namespace VRAXLibV3::OVFile {

void CFileParserBase::ReadExact(std::vector<std::uint8_t>& out, std::uint64_t length) {
    if (length > m_reader.GetRemaining() || length > UINT32_MAX) {
        ThrowException(OVFILE_E_FORMAT);
    }
    out.resize(static_cast<std::size_t>(length));
    m_reader.Read(out.data(), static_cast<std::uint32_t>(length));
}

} // namespace VRAXLibV3::OVFile
