#include "library/container/format/CException.h"

#include "library/utility/CreateObject.h"

namespace VRAXLibV3::OVFile {

void ThrowException(std::uint32_t code) {
    utility::ThrowObject<CException>(code);
}

} // namespace VRAXLibV3::OVFile
