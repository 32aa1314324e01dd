/*
 * Hands out new readers from the creator installed in the CFactory singleton. With no creator, or
 * one that returns null, both calls throw VRAXV3_E_FAIL, so callers never get a null reader.
 */
#include "library/container/read/CFactory.h"

#include "library/utility/CException.h"

namespace VRAXLibV3::OVFile {

IFileReader* CFactory::NewFileReader() {
    auto& creator = Get().m_readerCreator;
    IFileReader* reader = creator ? creator->CreateFileReader() : nullptr;
    if (reader == nullptr) {
        VRAX::ThrowException(VRAXV3_E_FAIL);
    }
    return reader;
}

IBufferReader* CFactory::NewBufferReader() {
    auto& creator = Get().m_readerCreator;
    IBufferReader* reader = creator ? creator->CreateBufferReader() : nullptr;
    if (reader == nullptr) {
        VRAX::ThrowException(VRAXV3_E_FAIL);
    }
    return reader;
}

} // namespace VRAXLibV3::OVFile
