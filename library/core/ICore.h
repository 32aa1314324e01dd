#pragma once
#include <cstdint>

#include "library/container/format/CWinFileAttributeMap.h"
#include "library/core/CoreOperations.h"
#include "library/core/IFileHashGenerator.h"
#include "library/engine/ExtractorProtocol.h"
#include "library/interface/IObject.h"

namespace VRAXLibV3::VRAX {

// The library's flat interface. Each operation takes the handle of a library object, checks its
// identity, runs one method and returns a _VRAXV3_ERROR status; nothing is thrown across it.
// The detailed error of a failing call is kept as the core's last error and as the last error of
// the object called. Output conventions:
//  - strings and byte arrays: (buffer, capacity, required*); required receives the needed size
//    (strings: characters including the terminator) whenever it is given; a missing or short
//    buffer fails with VRAXV3_E_BUFFER_SIZE, or VRAXV3_E_INVALID_ARG without required*;
//  - yes/no questions answer VRAXV3_OK or VRAXV3_FALSE (the reason of a no stays readable
//    through GetLastError).
// The operations on the library's objects are listed in library/core/CoreOperations.def.
class ICore : public utility::IObject {
public:
    virtual std::uint32_t Initialize() = 0;
    virtual std::uint32_t Uninitialize() = 0;
    virtual std::uint32_t GetLibraryVersion() = 0;
    // The file exists, is not a folder (VRAXV3_E_NOT_ARCHIVE), and is a container of the
    // supported version whose first key block names an accepted cipher.
    virtual std::uint32_t CheckArchiveFile(const wchar_t* path) = 0;
    virtual std::uint32_t ReleaseObject(VRAX::IObject* handle) = 0;

    // The operations on the library's objects, one per row of the table.
#define VRAX_CORE_OP(Kind, Name, Shape, Type, Inputs, ...)                                         \
    virtual std::uint32_t Name VRAX_CORE_PARAMS(Shape, Type, Inputs) = 0;
#include "library/core/CoreOperations.def"

    // A null handle reads the core's own last error. VRAXV3_FALSE with a null result when
    // there is none.
    virtual std::uint32_t GetLastError(VRAX::IObject* handle, VRAX::IObject** error) = 0;
    virtual std::uint32_t ErrorGetMessage(VRAX::IObject* error, wchar_t* buffer,
                                          std::uint32_t capacity, std::uint32_t* required) = 0;
    virtual std::uint32_t ErrorGetCode(VRAX::IObject* error, std::uint32_t* code) = 0;
    virtual std::uint32_t ErrorGetWin32Code(VRAX::IObject* error, std::uint32_t* code) = 0;
};

// A new core with one reference for the caller.
ICore* CreateCore();

} // namespace VRAXLibV3::VRAX
