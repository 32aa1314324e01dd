#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "library/core/ICore.h"
#include "library/interface/ExceptionStatus.h"
#include "library/interface/IError.h"
#include "library/interface/IObjectHaveLastError.h"
#include "library/utility/CException.h"
#include "library/utility/CObjectImpl.h"
#include "library/utility/CObjectRelease.h"
#include "library/utility/VRAXV3Error.h"

namespace VRAXLibV3::VRAX {

class IArchiveFile;

class CCoreImpl final : public ICore, public utility::CObjectImpl<CCoreImpl> {
public:
    static constexpr std::uint32_t LIBRARY_VERSION = 300;

    VRAX_IMPLEMENT_REFCOUNT(CCoreImpl)

    std::uint32_t Initialize() override;
    std::uint32_t Uninitialize() override;
    std::uint32_t GetLibraryVersion() override { return LIBRARY_VERSION; }
    std::uint32_t CheckArchiveFile(const wchar_t* path) override;
    std::uint32_t ReleaseObject(VRAX::IObject* handle) override;

    std::uint32_t CreateArchiveFile(VRAX::IObject** handle) override;
    std::uint32_t ArchiveFileOpen(VRAX::IObject* handle, const wchar_t* path) override;
    std::uint32_t ArchiveFileClose(VRAX::IObject* handle) override;
    std::uint32_t ArchiveFileSetRange(VRAX::IObject* handle, std::uint64_t offset,
                                      std::uint64_t length) override;
    std::uint32_t ArchiveFileCheckVersion(VRAX::IObject* handle) override;
    std::uint32_t ArchiveFileHasPasswordKey(VRAX::IObject* handle) override;
    std::uint32_t ArchiveFileHasPasswordLessKey(VRAX::IObject* handle) override;
    std::uint32_t ArchiveFileHasPublicKey(VRAX::IObject* handle) override;
    std::uint32_t ArchiveFileGetInformation(VRAX::IObject* handle, wchar_t* buffer,
                                            std::uint32_t capacity,
                                            std::uint32_t* required) override;
    std::uint32_t ArchiveFileHasFileHashKey(VRAX::IObject* handle) override;
    std::uint32_t ArchiveFileHasMultiAuthKey(VRAX::IObject* handle) override;
    std::uint32_t ArchiveFileGetMultiAuthKinds(VRAX::IObject* handle, std::uint32_t* kinds,
                                               std::uint32_t capacity,
                                               std::uint32_t* required) override;
    std::uint32_t ArchiveFileClearKey(VRAX::IObject* handle) override;

    std::uint32_t ArchiveFileUnlockPassword(VRAX::IObject* handle,
                                            const wchar_t* password) override;
    std::uint32_t ArchiveFileUnlockPasswordLess(VRAX::IObject* handle) override;
    std::uint32_t ArchiveFileUnlockPublicKeyFile(VRAX::IObject* handle,
                                                 const wchar_t* path) override;
    std::uint32_t ArchiveFileUnlockPublicKey(VRAX::IObject* handle, const std::uint8_t* privateKey,
                                             std::uint32_t size) override;
    std::uint32_t ArchiveFileUnlockFileHash(VRAX::IObject* handle, const std::uint8_t* hash,
                                            std::uint32_t size) override;
    std::uint32_t ArchiveFileUnlockFileHashPath(VRAX::IObject* handle,
                                                const wchar_t* path) override;
    std::uint32_t ArchiveFileUnlockMultiAuth(VRAX::IObject* handle, VRAX::IObject* param) override;

    std::uint32_t CreateFileHashGenerator(VRAX::IObject** handle) override;
    std::uint32_t FileHashGeneratorGenerate(VRAX::IObject* generator) override;
    std::uint32_t FileHashGeneratorGetHash(VRAX::IObject* generator, std::uint8_t* buffer,
                                           std::uint32_t capacity,
                                           std::uint32_t* required) override;
    std::uint32_t FileHashGeneratorSetFilePath(VRAX::IObject* generator,
                                               const wchar_t* path) override;
    std::uint32_t FileHashGeneratorSetCallback(VRAX::IObject* generator,
                                               FileHashGeneratorCallback callback) override;
    std::uint32_t FileHashGeneratorSetCallbackData(VRAX::IObject* generator,
                                                   std::uint32_t data) override;
    std::uint32_t FileHashGeneratorManagerGetStatus(VRAX::IObject* manager,
                                                    VRAX::IObject** status) override;
    std::uint32_t FileHashGeneratorManagerCancel(VRAX::IObject* manager) override;
    std::uint32_t FileHashGeneratorStatusGetState(VRAX::IObject* status,
                                                  std::uint32_t* state) override;
    std::uint32_t FileHashGeneratorStatusGetFileSize(VRAX::IObject* status,
                                                     std::uint64_t* size) override;
    std::uint32_t FileHashGeneratorStatusGetHashedSize(VRAX::IObject* status,
                                                       std::uint64_t* size) override;

    std::uint32_t CreateMultiAuthParam(VRAX::IObject** handle) override;
    std::uint32_t MultiAuthParamSetKinds(VRAX::IObject* param, std::uint32_t kinds) override;
    std::uint32_t MultiAuthParamSetPassword(VRAX::IObject* param, const wchar_t* password) override;
    std::uint32_t MultiAuthParamSetPrivateKey(VRAX::IObject* param, const std::uint8_t* data,
                                              std::uint32_t size) override;
    std::uint32_t MultiAuthParamSetFileHash(VRAX::IObject* param, const std::uint8_t* data,
                                            std::uint32_t size) override;

    std::uint32_t CreateExtractor(VRAX::IObject** handle) override;
    std::uint32_t ExtractorExtract(VRAX::IObject* extractor) override;
    std::uint32_t ExtractorSetArchiveFile(VRAX::IObject* extractor,
                                          VRAX::IObject* archive) override;
    std::uint32_t ExtractorSetOutputFolder(VRAX::IObject* extractor, const wchar_t* path) override;
    std::uint32_t ExtractorSetOverwriteMode(VRAX::IObject* extractor, std::uint32_t mode) override;
    std::uint32_t ExtractorSetFolderMode(VRAX::IObject* extractor, std::uint32_t mode) override;
    std::uint32_t ExtractorSetCallback(VRAX::IObject* extractor,
                                       VRAXV3_EXTRACTOR_CALLBACK callback) override;
    std::uint32_t ExtractorSetCallbackData(VRAX::IObject* extractor, std::uint32_t data) override;
    std::uint32_t ExtractorSetMode(VRAX::IObject* extractor, std::uint32_t mode) override;
    std::uint32_t ExtractorSetDamagePolicy(VRAX::IObject* extractor, std::uint32_t policy) override;
    std::uint32_t ExtractorSetOutputStream(VRAX::IObject* extractor, int fd) override;
    std::uint32_t ExtractorAddPattern(VRAX::IObject* extractor, std::uint32_t kind,
                                      const wchar_t* pattern) override;
    std::uint32_t ExtractorSetReportWritten(VRAX::IObject* extractor,
                                            std::uint32_t report) override;
    std::uint32_t ExtractorGetPatternMatches(VRAX::IObject* extractor, std::uint32_t index,
                                             std::uint64_t* value) override;
    std::uint32_t ExtractorManagerGetStatus(VRAX::IObject* manager,
                                            VRAX::IObject** status) override;
    std::uint32_t ExtractorManagerGetUpdateStatus(VRAX::IObject* manager,
                                                  VRAX::IObject** question) override;
    std::uint32_t ExtractorManagerSetResponse(VRAX::IObject* manager,
                                              std::uint32_t response) override;
    std::uint32_t ExtractorManagerCancel(VRAX::IObject* manager) override;
    std::uint32_t ExtractorStatusGetState(VRAX::IObject* status, std::uint32_t* state) override;
    std::uint32_t ExtractorStatusGetArchivePath(VRAX::IObject* status, wchar_t* buffer,
                                                std::uint32_t capacity,
                                                std::uint32_t* required) override;
    std::uint32_t ExtractorStatusGetTotalCount(VRAX::IObject* status,
                                               std::uint64_t* value) override;
    std::uint32_t ExtractorStatusGetTotalSize(VRAX::IObject* status, std::uint64_t* value) override;
    std::uint32_t ExtractorStatusGetDoneCount(VRAX::IObject* status, std::uint64_t* value) override;
    std::uint32_t ExtractorStatusGetDoneSize(VRAX::IObject* status, std::uint64_t* value) override;
    std::uint32_t ExtractorStatusGetFileState(VRAX::IObject* status, std::uint32_t* state) override;
    std::uint32_t ExtractorStatusGetItemPath(VRAX::IObject* status, wchar_t* buffer,
                                             std::uint32_t capacity,
                                             std::uint32_t* required) override;
    std::uint32_t ExtractorStatusGetItemName(VRAX::IObject* status, wchar_t* buffer,
                                             std::uint32_t capacity,
                                             std::uint32_t* required) override;
    std::uint32_t ExtractorStatusGetItemSize(VRAX::IObject* status, std::uint64_t* value) override;
    std::uint32_t ExtractorStatusGetItemWritten(VRAX::IObject* status,
                                                std::uint64_t* value) override;
    std::uint32_t ExtractorStatusGetBaseFolder(VRAX::IObject* status, wchar_t* buffer,
                                               std::uint32_t capacity,
                                               std::uint32_t* required) override;
    std::uint32_t ExtractorStatusGetOutcome(VRAX::IObject* status,
                                            VRAXV3_EXTRACTOR_OUTCOME* outcome) override;
    std::uint32_t ExtractorUpdateStatusGetPath(VRAX::IObject* question, wchar_t* buffer,
                                               std::uint32_t capacity,
                                               std::uint32_t* required) override;
    std::uint32_t
    ExtractorUpdateStatusGetExistingFileData(VRAX::IObject* question,
                                             OVFile::CWinFileAttributeData* data) override;
    std::uint32_t
    ExtractorUpdateStatusGetArchivedFileData(VRAX::IObject* question,
                                             OVFile::CWinFileAttributeData* data) override;

    std::uint32_t GetLastError(VRAX::IObject* handle, VRAX::IObject** error) override;
    std::uint32_t ErrorGetMessage(VRAX::IObject* error, wchar_t* buffer, std::uint32_t capacity,
                                  std::uint32_t* required) override;
    std::uint32_t ErrorGetCode(VRAX::IObject* error, std::uint32_t* code) override;
    std::uint32_t ErrorGetWin32Code(VRAX::IObject* error, std::uint32_t* code) override;

    // The calling convention of every operation on an object answering `identity`: checks the
    // handle, runs operation(T*), keeps the error on the core and the object. `noAnswer` is
    // the one failure that reads as VRAXV3_FALSE.
    template <class T, class F>
    std::uint32_t CallOn(VRAX::IObject* handle, const char* identity, F&& operation,
                         std::uint32_t noAnswer = VRAXV3_OK);
    // The same for operations of the core itself (no object).
    template <class F> std::uint32_t CallCore(F&& operation);

private:
    std::uint32_t Fail(IObjectHaveLastError* object, const Exception::CExceptionStatus& status,
                       std::uint32_t noAnswer);

    utility::CObjectRelease<IError*> m_lastError;
    bool m_initialized = false;
};

// Output helpers shared by the operations: throw VRAX::CException on a missing or short buffer.
void CopyOut(const std::wstring& text, wchar_t* buffer, std::uint32_t capacity,
             std::uint32_t* required);
template <class T>
void CopyOut(const std::vector<T>& values, T* buffer, std::uint32_t capacity,
             std::uint32_t* required) {
    const auto size = static_cast<std::uint32_t>(values.size());
    if (required != nullptr) {
        *required = size;
    }
    if (buffer == nullptr || capacity < size) {
        ThrowException(required != nullptr ? VRAXV3_E_BUFFER_SIZE : VRAXV3_E_INVALID_ARG);
    }
    std::copy(values.begin(), values.end(), buffer);
}

template <class T, class F>
std::uint32_t CCoreImpl::CallOn(VRAX::IObject* handle, const char* identity, F&& operation,
                                std::uint32_t noAnswer) {
    if (handle == nullptr || !handle->IsName(identity)) {
        return Fail(nullptr, {VRAXV3_E_INVALID_ARG, 0, {}}, VRAXV3_OK);
    }
    // Every object behind an identity this core checks for keeps a last error.
    auto* object = static_cast<T*>(handle);
    try {
        operation(object);
    } catch (...) {
        return Fail(object, Exception::ConvertCurrentException(), noAnswer);
    }
    m_lastError.Reset();
    object->ClearLastError();
    return VRAXV3_OK;
}

template <class F> std::uint32_t CCoreImpl::CallCore(F&& operation) {
    try {
        operation();
    } catch (...) {
        return Fail(nullptr, Exception::ConvertCurrentException(), VRAXV3_OK);
    }
    m_lastError.Reset();
    return VRAXV3_OK;
}

} // namespace VRAXLibV3::VRAX
