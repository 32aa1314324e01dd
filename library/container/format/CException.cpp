#include "library/container/format/CException.h"

namespace VRAXLibV3::OVFile {

void ThrowException(std::uint32_t code) {
    auto* e = new CException(code);
    e->AddRef();
    throw static_cast<Exception::IException*>(e);
}

} // namespace VRAXLibV3::OVFile
