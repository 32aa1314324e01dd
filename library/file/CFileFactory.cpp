#include "library/file/CFileFactory.h"

#include "library/utility/CException.h"

namespace VRAXLibV3 {

IFile* CFileFactory::NewFile() {
    auto& creator = Get().m_fileCreator;
    IFile* file = creator ? creator->CreateFile() : nullptr;
    if (file == nullptr) {
        VRAX::ThrowException(VRAXV3_E_FAIL);
    }
    return file;
}

} // namespace VRAXLibV3
