#include "library/core/CCoreImpl.h"

#include <cerrno>
#include <sys/stat.h>

#include "library/core/CFactory.h"
#include "library/core/CFileHashGeneratorImpl.h"
#include "library/core/CFileHashGeneratorManagerImpl.h"
#include "library/core/CFileHashGeneratorStatusImpl.h"
#include "library/core/CLibrary.h"
#include "library/engine/CArchiveFileImpl.h"
#include "library/engine/CExtractorImpl.h"
#include "library/engine/CExtractorManagerImpl.h"
#include "library/engine/CExtractorStatusImpl.h"
#include "library/engine/CExtractorUpdateStatusWinImpl.h"
#include "library/engine/CMultiAuthParamImpl.h"
#include "library/engine/IArchiveFile.h"
#include "library/engine/IExtractor.h"
#include "library/interface/CErrorImpl.h"
#include "library/interface/CErrorWinImpl.h"
#include "library/utility/CExceptionWinImpl.h"
#include "library/utility/CreateObject.h"
#include "library/utility/SecureWipe.h"
#include "library/utility/StringConvert.h"

namespace VRAXLibV3::VRAX {

namespace {

// A pointer argument the operation needs.
template <class T> const T* Required(const T* p) {
    if (p == nullptr) {
        ThrowException(VRAXV3_E_INVALID_ARG);
    }
    return p;
}

template <class T> void Store(T* value, T result) {
    if (value == nullptr) {
        ThrowException(VRAXV3_E_INVALID_ARG);
    }
    *value = result;
}

// A size the operation needs to be more than 0.
std::uint32_t NonZero(std::uint32_t size) {
    if (size == 0) {
        ThrowException(VRAXV3_E_INVALID_ARG);
    }
    return size;
}

// What an engine getter fills in through its argument.
template <class I, class T> T Filled(I* object, void (I::*get)(T&)) {
    T value{};
    (object->*get)(value);
    return value;
}

// A caller's secret bytes, copied for one engine call and wiped after it.
class CSecretCopy {
public:
    CSecretCopy(const std::uint8_t* data, std::uint32_t size) {
        Required(data);
        m_bytes.assign(data, data + size);
    }
    ~CSecretCopy() { utility::SecureWipe(m_bytes); }
    CSecretCopy(const CSecretCopy&) = delete;
    CSecretCopy& operator=(const CSecretCopy&) = delete;
    operator const std::vector<std::uint8_t>&() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

// The run mode as it crosses the flat interface. Unlike the folder and overwrite modes, an
// unknown value has no harmless stand-in (a listing or a test must never write), so it is
// refused before it reaches the extractor.
_VRAXV3_EXTRACTOR_MODE ExtractorModeOf(std::uint32_t value) {
    switch (value) {
    case VRAXV3_EXTRACTOR_MODE_EXTRACT:
    case VRAXV3_EXTRACTOR_MODE_TEST:
    case VRAXV3_EXTRACTOR_MODE_LIST:
    case VRAXV3_EXTRACTOR_MODE_STREAM:
        return static_cast<_VRAXV3_EXTRACTOR_MODE>(value);
    default:
        ThrowException(VRAXV3_E_INVALID_ARG);
    }
}

} // namespace

ICore* CreateCore() {
    return utility::CreateObject<CCoreImpl>();
}

void CopyOut(const std::wstring& text, wchar_t* buffer, std::uint32_t capacity,
             std::uint32_t* required) {
    const auto size = static_cast<std::uint32_t>(text.size() + 1);
    if (required != nullptr) {
        *required = size;
    }
    if (buffer == nullptr || capacity < size) {
        ThrowException(required != nullptr ? VRAXV3_E_BUFFER_SIZE : VRAXV3_E_INVALID_ARG);
    }
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = L'\0';
}

std::uint32_t CCoreImpl::Fail(IObjectHaveLastError* object,
                              const Exception::CExceptionStatus& status, std::uint32_t noAnswer) {
    IError* error = NewError(status);
    m_lastError.Reset(error);
    if (object != nullptr) {
        if (error != nullptr) {
            error->AddRef();
        }
        object->SetLastError(error);
    }
    if (noAnswer != VRAXV3_OK && status.status == noAnswer) {
        return VRAXV3_FALSE;
    }
    return status.status;
}

std::uint32_t CCoreImpl::Initialize() {
    return CallCore([this] {
        if (!InitializeLibrary()) {
            ThrowException(VRAXV3_E_FAIL);
        }
        m_initialized = true;
    });
}

std::uint32_t CCoreImpl::Uninitialize() {
    return CallCore([this] {
        if (m_initialized) {
            UninitializeLibrary();
            m_initialized = false;
        }
    });
}

std::uint32_t CCoreImpl::CheckArchiveFile(const wchar_t* path) {
    return CallCore([path] {
        if (path == nullptr) {
            ThrowException(VRAXV3_E_INVALID_ARG);
        }
        struct stat st {};
        if (::stat(utility::ToUtf8(path).c_str(), &st) != 0) {
            Exception::ThrowLastError(path);
        }
        if (S_ISDIR(st.st_mode)) {
            ThrowException(VRAXV3_E_NOT_ARCHIVE, path);
        }
        utility::CObjectRelease<IArchiveFile*> archive(CFactory::NewArchiveFile());
        archive->Open(path);
        archive->CheckVersion();
        archive->Close();
    });
}

std::uint32_t CCoreImpl::ReleaseObject(VRAX::IObject* handle) {
    if (handle == nullptr) {
        return Fail(nullptr, {VRAXV3_E_INVALID_ARG, 0, {}}, VRAXV3_OK);
    }
    handle->Release();
    m_lastError.Reset();
    return VRAXV3_OK;
}

// The checked call of each operation on a library object: the handle must answer its kind's
// identity (CallOn), the row's call runs on the engine object, and the shape's outputs are
// filled in.
#define VRAX_CORE_RUN_DO(Kind, Type, Call) Call
#define VRAX_CORE_RUN_ASK(Kind, Type, Call) Call
#define VRAX_CORE_RUN_GET(Kind, Type, Call) Store<Type>(value, Call)
#define VRAX_CORE_RUN_OBJECT(Kind, Type, Call)                                                     \
    Store<VRAX::IObject*>(value, nullptr);                                                         \
    *value = Call
#define VRAX_CORE_RUN_TEXT(Kind, Type, Call) CopyOut(Call, buffer, capacity, required)
#define VRAX_CORE_RUN_LIST(Kind, Type, Call) CopyOut(Call, buffer, capacity, required)
#define VRAX_CORE_CALL(Kind, Shape, Type, Call, NoAnswer)                                          \
    return CallOn<I##Kind>(                                                                        \
        handle, C##Kind##Impl::NAME, [&](I##Kind* o) { VRAX_CORE_RUN_##Shape(Kind, Type, Call); }, \
        NoAnswer);
// A new object: no handle to check, the core keeps the error.
#define VRAX_CORE_CALL_CREATE(Kind, Call)                                                          \
    return CallCore([&] {                                                                          \
        Store<VRAX::IObject*>(handle, nullptr);                                                    \
        *handle = Call;                                                                            \
    });
#define VRAX_CORE_BODY_DO(...) VRAX_CORE_CALL(__VA_ARGS__)
#define VRAX_CORE_BODY_ASK(...) VRAX_CORE_CALL(__VA_ARGS__)
#define VRAX_CORE_BODY_GET(...) VRAX_CORE_CALL(__VA_ARGS__)
#define VRAX_CORE_BODY_OBJECT(...) VRAX_CORE_CALL(__VA_ARGS__)
#define VRAX_CORE_BODY_TEXT(...) VRAX_CORE_CALL(__VA_ARGS__)
#define VRAX_CORE_BODY_LIST(...) VRAX_CORE_CALL(__VA_ARGS__)
#define VRAX_CORE_BODY_CREATE(Kind, Shape, Type, Call, NoAnswer) VRAX_CORE_CALL_CREATE(Kind, Call)
#define VRAX_CORE_OP(Kind, Name, Shape, Type, Inputs, Call, NoAnswer, ...)                         \
    std::uint32_t CCoreImpl::Name VRAX_CORE_PARAMS(Shape, Type, Inputs) {                          \
        VRAX_CORE_BODY_##Shape(Kind, Shape, Type, Call, NoAnswer)                                  \
    }
#include "library/core/CoreOperations.def"

std::uint32_t CCoreImpl::GetLastError(VRAX::IObject* handle, VRAX::IObject** error) {
    if (error == nullptr) {
        return VRAXV3_E_INVALID_ARG;
    }
    *error = nullptr;
    try {
        IError* last = nullptr;
        if (handle == nullptr) {
            last = m_lastError.Copy();
        } else if (handle->IsName(CObjectHaveLastErrorImpl::NAME)) {
            last = static_cast<IObjectHaveLastError*>(handle)->GetLastError();
        } else {
            return Fail(nullptr, {VRAXV3_E_INVALID_ARG, 0, {}}, VRAXV3_OK);
        }
        *error = last;
        return last != nullptr ? VRAXV3_OK : VRAXV3_FALSE;
    } catch (...) {
        return VRAXV3_E_FAIL;
    }
}

std::uint32_t CCoreImpl::ErrorGetMessage(VRAX::IObject* error, wchar_t* buffer,
                                         std::uint32_t capacity, std::uint32_t* required) {
    if (error == nullptr || !error->IsName(CErrorImpl::NAME)) {
        return Fail(nullptr, {VRAXV3_E_INVALID_ARG, 0, {}}, VRAXV3_OK);
    }
    return CallCore(
        [=] { CopyOut(static_cast<IError*>(error)->GetMessage(), buffer, capacity, required); });
}

std::uint32_t CCoreImpl::ErrorGetCode(VRAX::IObject* error, std::uint32_t* code) {
    if (error == nullptr || !error->IsName(CErrorImpl::NAME) || code == nullptr) {
        return Fail(nullptr, {VRAXV3_E_INVALID_ARG, 0, {}}, VRAXV3_OK);
    }
    *code = static_cast<IError*>(error)->GetCode();
    m_lastError.Reset();
    return VRAXV3_OK;
}

std::uint32_t CCoreImpl::ErrorGetWin32Code(VRAX::IObject* error, std::uint32_t* code) {
    if (error == nullptr || !error->IsName(CErrorWinImpl::NAME) || code == nullptr) {
        return Fail(nullptr, {VRAXV3_E_INVALID_ARG, 0, {}}, VRAXV3_OK);
    }
    *code = static_cast<IError*>(error)->GetSystemCode();
    m_lastError.Reset();
    return VRAXV3_OK;
}

} // namespace VRAXLibV3::VRAX
