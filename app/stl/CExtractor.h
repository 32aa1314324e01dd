#pragma once
#include <cstdint>
#include <string>

#include "app/stl/CArchiveFile.h"
#include "app/stl/CError.h"
#include "app/stl/WrapperOperations.h"
#include "library/container/format/CWinFileAttributeMap.h"
#include "library/engine/ExtractorProtocol.h"

namespace VRAXLibV3::STL {

// A snapshot of the extraction's progress; it does not change after it was taken.
class CExtractorStatus : public CHandle, public CObjectHaveLastErrorImpl {
public:
    using CHandle::CHandle;
#define VRAX_CORE_EXTRACTOR_STATUS(...) VRAX_STL_DECLARE(, __VA_ARGS__)
#include "library/core/CoreOperations.def"

protected:
    VRAX::IObject* LastErrorHandle() const override {
        return m_handle;
    }
};

// The pending question about an existing file.
class CExtractorUpdateStatus : public CHandle, public CObjectHaveLastErrorImpl {
public:
    using CHandle::CHandle;
#define VRAX_CORE_EXTRACTOR_UPDATE_STATUS(...) VRAX_STL_DECLARE(, __VA_ARGS__)
#include "library/core/CoreOperations.def"

protected:
    VRAX::IObject* LastErrorHandle() const override {
        return m_handle;
    }
};

// The same question with the Windows records of both files.
class CExtractorUpdateStatusWin : public CExtractorUpdateStatus {
public:
    using CExtractorUpdateStatus::CExtractorUpdateStatus;
#define VRAX_CORE_EXTRACTOR_UPDATE_STATUS_WIN(...) VRAX_STL_DECLARE(, __VA_ARGS__)
#include "library/core/CoreOperations.def"
};

// The extraction's manager, reached through the sender of the start event. It does not own its
// handle: the extractor does.
class CExtractorManager : public CObjectHaveLastErrorImpl {
public:
    explicit CExtractorManager(void* sender = nullptr)
        : m_handle(static_cast<VRAX::IObject*>(sender)) {}
    explicit operator bool() const { return m_handle != nullptr; }
#define VRAX_CORE_EXTRACTOR_MANAGER(...) VRAX_STL_DECLARE(const, __VA_ARGS__)
#include "library/core/CoreOperations.def"

protected:
    VRAX::IObject* LastErrorHandle() const override {
        return m_handle;
    }

private:
    VRAX::IObject* m_handle;
};

// One extraction's settings; Extract runs the whole extraction on the calling thread.
class CExtractor : public CHandle, public CObjectHaveLastErrorImpl {
public:
#define VRAX_CORE_EXTRACTOR(...) VRAX_STL_DECLARE(, __VA_ARGS__)
#include "library/core/CoreOperations.def"

protected:
    VRAX::IObject* LastErrorHandle() const override {
        return m_handle;
    }
};

} // namespace VRAXLibV3::STL
