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

constexpr const char* ARCHIVE_FILE = CArchiveFileImpl::NAME;
constexpr const char* HASH_GENERATOR = CFileHashGeneratorImpl::NAME;
constexpr const char* HASH_MANAGER = CFileHashGeneratorManagerImpl::NAME;
constexpr const char* HASH_STATUS = CFileHashGeneratorStatusImpl::NAME;
constexpr const char* MULTI_AUTH = CMultiAuthParamImpl::NAME;
constexpr const char* EXTRACTOR = CExtractorImpl::NAME;
constexpr const char* MANAGER = CExtractorManagerImpl::NAME;
constexpr const char* STATUS = CExtractorStatusImpl::NAME;
constexpr const char* QUESTION = CExtractorUpdateStatusImpl::NAME;
constexpr const char* QUESTION_WIN = CExtractorUpdateStatusWinImpl::NAME;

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

std::uint32_t CCoreImpl::CreateArchiveFile(VRAX::IObject** handle) {
    return CallCore([handle] {
        if (handle == nullptr) {
            ThrowException(VRAXV3_E_INVALID_ARG);
        }
        *handle = CFactory::NewArchiveFile();
    });
}

std::uint32_t CCoreImpl::ArchiveFileOpen(VRAX::IObject* handle, const wchar_t* path) {
    return CallOn<IArchiveFile>(handle, ARCHIVE_FILE, [path](IArchiveFile* a) { a->Open(path); });
}

std::uint32_t CCoreImpl::ArchiveFileClose(VRAX::IObject* handle) {
    return CallOn<IArchiveFile>(handle, ARCHIVE_FILE, [](IArchiveFile* a) { a->Close(); });
}

std::uint32_t CCoreImpl::ArchiveFileSetRange(VRAX::IObject* handle, std::uint64_t offset,
                                             std::uint64_t length) {
    return CallOn<IArchiveFile>(handle, ARCHIVE_FILE,
                                [=](IArchiveFile* a) { a->SetRange(offset, length); });
}

std::uint32_t CCoreImpl::ArchiveFileCheckVersion(VRAX::IObject* handle) {
    return CallOn<IArchiveFile>(
        handle, ARCHIVE_FILE, [](IArchiveFile* a) { a->CheckVersion(); }, VRAXV3_E_ENCODE_INFO);
}

std::uint32_t CCoreImpl::ArchiveFileHasPasswordKey(VRAX::IObject* handle) {
    return CallOn<IArchiveFile>(
        handle, ARCHIVE_FILE, [](IArchiveFile* a) { a->HasPasswordKey(); }, VRAXV3_E_NO_PASSWORD);
}

std::uint32_t CCoreImpl::ArchiveFileHasPasswordLessKey(VRAX::IObject* handle) {
    return CallOn<IArchiveFile>(
        handle, ARCHIVE_FILE, [](IArchiveFile* a) { a->HasPasswordLessKey(); },
        VRAXV3_E_NO_PASSWORDLESS);
}

std::uint32_t CCoreImpl::ArchiveFileHasPublicKey(VRAX::IObject* handle) {
    return CallOn<IArchiveFile>(
        handle, ARCHIVE_FILE, [](IArchiveFile* a) { a->HasPublicKey(); }, VRAXV3_E_NO_PUBLICKEY);
}

std::uint32_t CCoreImpl::ArchiveFileGetInformation(VRAX::IObject* handle, wchar_t* buffer,
                                                   std::uint32_t capacity,
                                                   std::uint32_t* required) {
    return CallOn<IArchiveFile>(handle, ARCHIVE_FILE, [=](IArchiveFile* a) {
        std::wstring text;
        a->GetInformation(text);
        CopyOut(text, buffer, capacity, required);
    });
}

std::uint32_t CCoreImpl::ArchiveFileHasFileHashKey(VRAX::IObject* handle) {
    return CallOn<IArchiveFile>(
        handle, ARCHIVE_FILE, [](IArchiveFile* a) { a->HasFileHashKey(); }, VRAXV3_E_NO_FILEHASH);
}

std::uint32_t CCoreImpl::ArchiveFileHasMultiAuthKey(VRAX::IObject* handle) {
    return CallOn<IArchiveFile>(
        handle, ARCHIVE_FILE, [](IArchiveFile* a) { a->HasMultiAuthKey(); }, VRAXV3_E_NO_MULTIAUTH);
}

std::uint32_t CCoreImpl::ArchiveFileGetMultiAuthKinds(VRAX::IObject* handle, std::uint32_t* kinds,
                                                      std::uint32_t capacity,
                                                      std::uint32_t* required) {
    return CallOn<IArchiveFile>(
        handle, ARCHIVE_FILE,
        [=](IArchiveFile* a) {
            std::vector<std::uint32_t> values;
            a->GetMultiAuthKinds(values);
            CopyOut(values, kinds, capacity, required);
        },
        VRAXV3_E_NO_MULTIAUTH);
}

std::uint32_t CCoreImpl::ArchiveFileClearKey(VRAX::IObject* handle) {
    return CallOn<IArchiveFile>(
        handle, ARCHIVE_FILE, [](IArchiveFile* a) { a->ClearKey(); }, VRAXV3_E_AUTH);
}

std::uint32_t CCoreImpl::ArchiveFileUnlockPassword(VRAX::IObject* handle, const wchar_t* password) {
    return CallOn<IArchiveFile>(
        handle, ARCHIVE_FILE, [password](IArchiveFile* a) { a->UnlockPassword(password); },
        VRAXV3_E_AUTH);
}

std::uint32_t CCoreImpl::ArchiveFileUnlockPasswordLess(VRAX::IObject* handle) {
    return CallOn<IArchiveFile>(
        handle, ARCHIVE_FILE, [](IArchiveFile* a) { a->UnlockPasswordLess(); }, VRAXV3_E_AUTH);
}

std::uint32_t CCoreImpl::ArchiveFileUnlockPublicKeyFile(VRAX::IObject* handle,
                                                        const wchar_t* path) {
    return CallOn<IArchiveFile>(
        handle, ARCHIVE_FILE, [path](IArchiveFile* a) { a->UnlockPublicKeyFile(path); },
        VRAXV3_E_AUTH);
}

std::uint32_t CCoreImpl::ArchiveFileUnlockPublicKey(VRAX::IObject* handle,
                                                    const std::uint8_t* privateKey,
                                                    std::uint32_t size) {
    return CallOn<IArchiveFile>(
        handle, ARCHIVE_FILE,
        [=](IArchiveFile* a) {
            Required(privateKey);
            // The key lives in this copy for one operation only; the vector is wiped after.
            std::vector<std::uint8_t> key(privateKey, privateKey + size);
            const utility::TWipeOnExit wipe(key);
            a->UnlockPublicKey(key);
        },
        VRAXV3_E_AUTH);
}

std::uint32_t CCoreImpl::ArchiveFileUnlockFileHash(VRAX::IObject* handle, const std::uint8_t* hash,
                                                   std::uint32_t size) {
    return CallOn<IArchiveFile>(
        handle, ARCHIVE_FILE,
        [=](IArchiveFile* a) {
            if (Required(hash) != nullptr && size == 0) {
                ThrowException(VRAXV3_E_INVALID_ARG);
            }
            std::vector<std::uint8_t> h(hash, hash + size);
            const utility::TWipeOnExit wipe(h);
            a->UnlockFileHash(h);
        },
        VRAXV3_E_AUTH);
}

std::uint32_t CCoreImpl::ArchiveFileUnlockFileHashPath(VRAX::IObject* handle, const wchar_t* path) {
    return CallOn<IArchiveFile>(
        handle, ARCHIVE_FILE, [path](IArchiveFile* a) { a->UnlockFileHashPath(path); },
        VRAXV3_E_AUTH);
}

std::uint32_t CCoreImpl::ArchiveFileUnlockMultiAuth(VRAX::IObject* handle, VRAX::IObject* param) {
    return CallOn<IArchiveFile>(
        handle, ARCHIVE_FILE, [param](IArchiveFile* a) { a->UnlockMultiAuth(param); },
        VRAXV3_E_AUTH);
}

std::uint32_t CCoreImpl::CreateFileHashGenerator(VRAX::IObject** handle) {
    return CallCore([handle] {
        Store<VRAX::IObject*>(handle, nullptr);
        *handle = CFactory::NewFileHashGenerator();
    });
}

std::uint32_t CCoreImpl::FileHashGeneratorGenerate(VRAX::IObject* generator) {
    return CallOn<IFileHashGenerator>(generator, HASH_GENERATOR,
                                      [](IFileHashGenerator* g) { g->Generate(); });
}

std::uint32_t CCoreImpl::FileHashGeneratorGetHash(VRAX::IObject* generator, std::uint8_t* buffer,
                                                  std::uint32_t capacity, std::uint32_t* required) {
    return CallOn<IFileHashGenerator>(generator, HASH_GENERATOR, [=](IFileHashGenerator* g) {
        std::vector<std::uint8_t> hash;
        g->GetHash(hash);
        CopyOut(hash, buffer, capacity, required);
    });
}

std::uint32_t CCoreImpl::FileHashGeneratorSetFilePath(VRAX::IObject* generator,
                                                      const wchar_t* path) {
    return CallOn<IFileHashGenerator>(generator, HASH_GENERATOR, [path](IFileHashGenerator* g) {
        g->SetFilePath(Required(path));
    });
}

std::uint32_t CCoreImpl::FileHashGeneratorSetCallback(VRAX::IObject* generator,
                                                      FileHashGeneratorCallback callback) {
    return CallOn<IFileHashGenerator>(
        generator, HASH_GENERATOR, [callback](IFileHashGenerator* g) { g->SetCallback(callback); });
}

std::uint32_t CCoreImpl::FileHashGeneratorSetCallbackData(VRAX::IObject* generator,
                                                          std::uint32_t data) {
    return CallOn<IFileHashGenerator>(generator, HASH_GENERATOR,
                                      [data](IFileHashGenerator* g) { g->SetCallbackData(data); });
}

std::uint32_t CCoreImpl::FileHashGeneratorManagerGetStatus(VRAX::IObject* manager,
                                                           VRAX::IObject** status) {
    return CallOn<IFileHashGeneratorManager>(manager, HASH_MANAGER,
                                             [status](IFileHashGeneratorManager* m) {
                                                 Store<VRAX::IObject*>(status, nullptr);
                                                 *status = m->GetStatus();
                                             });
}

std::uint32_t CCoreImpl::FileHashGeneratorManagerCancel(VRAX::IObject* manager) {
    return CallOn<IFileHashGeneratorManager>(manager, HASH_MANAGER,
                                             [](IFileHashGeneratorManager* m) { m->Cancel(); });
}

std::uint32_t CCoreImpl::FileHashGeneratorStatusGetState(VRAX::IObject* status,
                                                         std::uint32_t* state) {
    return CallOn<IFileHashGeneratorStatus>(
        status, HASH_STATUS, [state](IFileHashGeneratorStatus* s) { Store(state, s->GetState()); });
}

std::uint32_t CCoreImpl::FileHashGeneratorStatusGetFileSize(VRAX::IObject* status,
                                                            std::uint64_t* size) {
    return CallOn<IFileHashGeneratorStatus>(
        status, HASH_STATUS,
        [size](IFileHashGeneratorStatus* s) { Store(size, s->GetFileSize()); });
}

std::uint32_t CCoreImpl::FileHashGeneratorStatusGetHashedSize(VRAX::IObject* status,
                                                              std::uint64_t* size) {
    return CallOn<IFileHashGeneratorStatus>(
        status, HASH_STATUS,
        [size](IFileHashGeneratorStatus* s) { Store(size, s->GetHashedSize()); });
}

std::uint32_t CCoreImpl::CreateMultiAuthParam(VRAX::IObject** handle) {
    return CallCore([handle] {
        Store<VRAX::IObject*>(handle, nullptr);
        *handle = CFactory::NewMultiAuthParam();
    });
}

std::uint32_t CCoreImpl::MultiAuthParamSetKinds(VRAX::IObject* param, std::uint32_t kinds) {
    return CallOn<IMultiAuthParam>(param, MULTI_AUTH,
                                   [kinds](IMultiAuthParam* p) { p->SetKinds(kinds); });
}

std::uint32_t CCoreImpl::MultiAuthParamSetPassword(VRAX::IObject* param, const wchar_t* password) {
    return CallOn<IMultiAuthParam>(
        param, MULTI_AUTH, [password](IMultiAuthParam* p) { p->SetPassword(Required(password)); });
}

std::uint32_t CCoreImpl::MultiAuthParamSetPrivateKey(VRAX::IObject* param, const std::uint8_t* data,
                                                     std::uint32_t size) {
    return CallOn<IMultiAuthParam>(
        param, MULTI_AUTH, [=](IMultiAuthParam* p) { p->SetPrivateKey(Required(data), size); });
}

std::uint32_t CCoreImpl::MultiAuthParamSetFileHash(VRAX::IObject* param, const std::uint8_t* data,
                                                   std::uint32_t size) {
    return CallOn<IMultiAuthParam>(
        param, MULTI_AUTH, [=](IMultiAuthParam* p) { p->SetFileHash(Required(data), size); });
}

std::uint32_t CCoreImpl::CreateExtractor(VRAX::IObject** handle) {
    return CallCore([handle] {
        if (handle == nullptr) {
            ThrowException(VRAXV3_E_INVALID_ARG);
        }
        *handle = CFactory::NewExtractor();
    });
}

std::uint32_t CCoreImpl::ExtractorExtract(VRAX::IObject* extractor) {
    return CallOn<IExtractor>(extractor, EXTRACTOR, [](IExtractor* e) { e->Extract(); });
}

std::uint32_t CCoreImpl::ExtractorSetArchiveFile(VRAX::IObject* extractor, VRAX::IObject* archive) {
    return CallOn<IExtractor>(extractor, EXTRACTOR,
                              [archive](IExtractor* e) { e->SetArchiveFile(archive); });
}

std::uint32_t CCoreImpl::ExtractorSetOutputFolder(VRAX::IObject* extractor, const wchar_t* path) {
    return CallOn<IExtractor>(extractor, EXTRACTOR,
                              [path](IExtractor* e) { e->SetOutputFolder(path); });
}

std::uint32_t CCoreImpl::ExtractorSetOverwriteMode(VRAX::IObject* extractor, std::uint32_t mode) {
    return CallOn<IExtractor>(extractor, EXTRACTOR, [mode](IExtractor* e) {
        e->SetOverwriteMode(OverwriteModeOf(mode));
    });
}

std::uint32_t CCoreImpl::ExtractorSetFolderMode(VRAX::IObject* extractor, std::uint32_t mode) {
    return CallOn<IExtractor>(extractor, EXTRACTOR,
                              [mode](IExtractor* e) { e->SetFolderMode(FolderModeOf(mode)); });
}

std::uint32_t CCoreImpl::ExtractorSetCallback(VRAX::IObject* extractor,
                                              VRAXV3_EXTRACTOR_CALLBACK callback) {
    return CallOn<IExtractor>(extractor, EXTRACTOR,
                              [callback](IExtractor* e) { e->SetCallback(callback); });
}

std::uint32_t CCoreImpl::ExtractorSetCallbackData(VRAX::IObject* extractor, std::uint32_t data) {
    return CallOn<IExtractor>(extractor, EXTRACTOR,
                              [data](IExtractor* e) { e->SetCallbackData(data); });
}

std::uint32_t CCoreImpl::ExtractorSetMode(VRAX::IObject* extractor, std::uint32_t mode) {
    return CallOn<IExtractor>(extractor, EXTRACTOR,
                              [mode](IExtractor* e) { e->SetMode(ExtractorModeOf(mode)); });
}

std::uint32_t CCoreImpl::ExtractorSetDamagePolicy(VRAX::IObject* extractor, std::uint32_t policy) {
    return CallOn<IExtractor>(extractor, EXTRACTOR, [policy](IExtractor* e) {
        e->SetDamagePolicy(static_cast<_VRAXV3_EXTRACTOR_DAMAGE>(policy));
    });
}

std::uint32_t CCoreImpl::ExtractorSetOutputStream(VRAX::IObject* extractor, int fd) {
    return CallOn<IExtractor>(extractor, EXTRACTOR,
                              [fd](IExtractor* e) { e->SetOutputStream(fd); });
}

std::uint32_t CCoreImpl::ExtractorAddPattern(VRAX::IObject* extractor, std::uint32_t kind,
                                             const wchar_t* pattern) {
    return CallOn<IExtractor>(extractor, EXTRACTOR, [kind, pattern](IExtractor* e) {
        e->AddPattern(static_cast<_VRAXV3_EXTRACTOR_PATTERN>(kind), pattern);
    });
}

std::uint32_t CCoreImpl::ExtractorSetReportWritten(VRAX::IObject* extractor, std::uint32_t report) {
    return CallOn<IExtractor>(extractor, EXTRACTOR,
                              [report](IExtractor* e) { e->SetReportWritten(report != 0); });
}

std::uint32_t CCoreImpl::ExtractorGetPatternMatches(VRAX::IObject* extractor, std::uint32_t index,
                                                    std::uint64_t* value) {
    return CallOn<IExtractor>(extractor, EXTRACTOR, [index, value](IExtractor* e) {
        Store(value, e->GetPatternMatches(index));
    });
}

std::uint32_t CCoreImpl::ExtractorManagerGetStatus(VRAX::IObject* manager, VRAX::IObject** status) {
    return CallOn<IExtractorManager>(manager, MANAGER, [status](IExtractorManager* m) {
        Store<VRAX::IObject*>(status, nullptr);
        *status = m->GetStatus();
    });
}

std::uint32_t CCoreImpl::ExtractorManagerGetUpdateStatus(VRAX::IObject* manager,
                                                         VRAX::IObject** question) {
    return CallOn<IExtractorManager>(manager, MANAGER, [question](IExtractorManager* m) {
        Store<VRAX::IObject*>(question, nullptr);
        *question = m->GetUpdateStatus();
    });
}

std::uint32_t CCoreImpl::ExtractorManagerSetResponse(VRAX::IObject* manager,
                                                     std::uint32_t response) {
    return CallOn<IExtractorManager>(manager, MANAGER, [response](IExtractorManager* m) {
        m->SetResponse(static_cast<_VRAXV3_EXTRACTOR_UPDATE_RESPONSE>(response));
    });
}

std::uint32_t CCoreImpl::ExtractorManagerCancel(VRAX::IObject* manager) {
    return CallOn<IExtractorManager>(manager, MANAGER, [](IExtractorManager* m) { m->Cancel(); });
}

std::uint32_t CCoreImpl::ExtractorStatusGetState(VRAX::IObject* status, std::uint32_t* state) {
    return CallOn<IExtractorStatus>(status, STATUS,
                                    [state](IExtractorStatus* s) { Store(state, s->GetState()); });
}

std::uint32_t CCoreImpl::ExtractorStatusGetArchivePath(VRAX::IObject* status, wchar_t* buffer,
                                                       std::uint32_t capacity,
                                                       std::uint32_t* required) {
    return CallOn<IExtractorStatus>(status, STATUS, [=](IExtractorStatus* s) {
        CopyOut(s->GetArchivePath(), buffer, capacity, required);
    });
}

std::uint32_t CCoreImpl::ExtractorStatusGetTotalCount(VRAX::IObject* status, std::uint64_t* value) {
    return CallOn<IExtractorStatus>(
        status, STATUS, [value](IExtractorStatus* s) { Store(value, s->GetTotalCount()); });
}

std::uint32_t CCoreImpl::ExtractorStatusGetTotalSize(VRAX::IObject* status, std::uint64_t* value) {
    return CallOn<IExtractorStatus>(
        status, STATUS, [value](IExtractorStatus* s) { Store(value, s->GetTotalSize()); });
}

std::uint32_t CCoreImpl::ExtractorStatusGetDoneCount(VRAX::IObject* status, std::uint64_t* value) {
    return CallOn<IExtractorStatus>(
        status, STATUS, [value](IExtractorStatus* s) { Store(value, s->GetDoneCount()); });
}

std::uint32_t CCoreImpl::ExtractorStatusGetDoneSize(VRAX::IObject* status, std::uint64_t* value) {
    return CallOn<IExtractorStatus>(
        status, STATUS, [value](IExtractorStatus* s) { Store(value, s->GetDoneSize()); });
}

std::uint32_t CCoreImpl::ExtractorStatusGetFileState(VRAX::IObject* status, std::uint32_t* state) {
    return CallOn<IExtractorStatus>(
        status, STATUS, [state](IExtractorStatus* s) { Store(state, s->GetFileState()); });
}

std::uint32_t CCoreImpl::ExtractorStatusGetItemPath(VRAX::IObject* status, wchar_t* buffer,
                                                    std::uint32_t capacity,
                                                    std::uint32_t* required) {
    return CallOn<IExtractorStatus>(status, STATUS, [=](IExtractorStatus* s) {
        CopyOut(s->GetItemPath(), buffer, capacity, required);
    });
}

std::uint32_t CCoreImpl::ExtractorStatusGetItemName(VRAX::IObject* status, wchar_t* buffer,
                                                    std::uint32_t capacity,
                                                    std::uint32_t* required) {
    return CallOn<IExtractorStatus>(status, STATUS, [=](IExtractorStatus* s) {
        CopyOut(s->GetItemName(), buffer, capacity, required);
    });
}

std::uint32_t CCoreImpl::ExtractorStatusGetItemSize(VRAX::IObject* status, std::uint64_t* value) {
    return CallOn<IExtractorStatus>(
        status, STATUS, [value](IExtractorStatus* s) { Store(value, s->GetItemSize()); });
}

std::uint32_t CCoreImpl::ExtractorStatusGetItemWritten(VRAX::IObject* status,
                                                       std::uint64_t* value) {
    return CallOn<IExtractorStatus>(
        status, STATUS, [value](IExtractorStatus* s) { Store(value, s->GetItemWritten()); });
}

std::uint32_t CCoreImpl::ExtractorStatusGetBaseFolder(VRAX::IObject* status, wchar_t* buffer,
                                                      std::uint32_t capacity,
                                                      std::uint32_t* required) {
    return CallOn<IExtractorStatus>(status, STATUS, [&](IExtractorStatus* s) {
        CopyOut(s->GetBaseFolder(), buffer, capacity, required);
    });
}

std::uint32_t CCoreImpl::ExtractorStatusGetOutcome(VRAX::IObject* status,
                                                   VRAXV3_EXTRACTOR_OUTCOME* outcome) {
    return CallOn<IExtractorStatus>(
        status, STATUS, [outcome](IExtractorStatus* s) { Store(outcome, s->GetOutcome()); });
}

std::uint32_t CCoreImpl::ExtractorUpdateStatusGetPath(VRAX::IObject* question, wchar_t* buffer,
                                                      std::uint32_t capacity,
                                                      std::uint32_t* required) {
    return CallOn<IExtractorUpdateStatus>(question, QUESTION, [=](IExtractorUpdateStatus* q) {
        CopyOut(q->GetPath(), buffer, capacity, required);
    });
}

std::uint32_t
CCoreImpl::ExtractorUpdateStatusGetExistingFileData(VRAX::IObject* question,
                                                    OVFile::CWinFileAttributeData* data) {
    return CallOn<IExtractorUpdateStatusWin>(
        question, QUESTION_WIN,
        [data](IExtractorUpdateStatusWin* q) { Store(data, q->GetExistingFileData()); });
}

std::uint32_t
CCoreImpl::ExtractorUpdateStatusGetArchivedFileData(VRAX::IObject* question,
                                                    OVFile::CWinFileAttributeData* data) {
    return CallOn<IExtractorUpdateStatusWin>(
        question, QUESTION_WIN,
        [data](IExtractorUpdateStatusWin* q) { Store(data, q->GetArchivedFileData()); });
}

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
