#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/stl/CError.h"
#include "app/stl/WrapperOperations.h"

namespace VRAXLibV3::STL {

// The secrets of one multi-authentication attempt, held by the library.
class CMultiAuthParam : public CHandle, public CObjectHaveLastErrorImpl {
public:
#define VRAX_CORE_MULTI_AUTH_PARAM(...) VRAX_STL_DECLARE(, __VA_ARGS__)
#include "library/core/CoreOperations.def"

protected:
    VRAX::IObject* LastErrorHandle() const override {
        return m_handle;
    }
};

// An archive file of the library (the rows of CoreOperations.def). Failing calls throw the
// status as a bare _VRAXV3_ERROR; yes/no questions and unlock attempts answer false for a no.
class CArchiveFile : public CHandle, public CObjectHaveLastErrorImpl {
public:
    CArchiveFile() = default;
#define VRAX_CORE_ARCHIVE_FILE(...) VRAX_STL_DECLARE(, __VA_ARGS__)
#include "library/core/CoreOperations.def"

protected:
    VRAX::IObject* LastErrorHandle() const override {
        return m_handle;
    }
};

} // namespace VRAXLibV3::STL
