#pragma once
#include <cstdint>

#include "library/container/format/CWinFileAttributeMap.h"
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
class ICore : public utility::IObject {
public:
    virtual std::uint32_t Initialize() = 0;
    virtual std::uint32_t Uninitialize() = 0;
    virtual std::uint32_t GetLibraryVersion() = 0;
    // The file exists, is not a folder (VRAXV3_E_NOT_ARCHIVE), and is a container of the
    // supported version whose first key block names an accepted cipher.
    virtual std::uint32_t CheckArchiveFile(const wchar_t* path) = 0;
    virtual std::uint32_t ReleaseObject(VRAX::IObject* handle) = 0;

    virtual std::uint32_t CreateArchiveFile(VRAX::IObject** handle) = 0;
    virtual std::uint32_t ArchiveFileOpen(VRAX::IObject* handle, const wchar_t* path) = 0;
    virtual std::uint32_t ArchiveFileClose(VRAX::IObject* handle) = 0;
    virtual std::uint32_t ArchiveFileSetRange(VRAX::IObject* handle, std::uint64_t offset,
                                              std::uint64_t length) = 0;
    virtual std::uint32_t ArchiveFileCheckVersion(VRAX::IObject* handle) = 0;
    virtual std::uint32_t ArchiveFileHasPasswordKey(VRAX::IObject* handle) = 0;
    virtual std::uint32_t ArchiveFileHasPasswordLessKey(VRAX::IObject* handle) = 0;
    virtual std::uint32_t ArchiveFileHasPublicKey(VRAX::IObject* handle) = 0;
    virtual std::uint32_t ArchiveFileGetInformation(VRAX::IObject* handle, wchar_t* buffer,
                                                    std::uint32_t capacity,
                                                    std::uint32_t* required) = 0;
    virtual std::uint32_t ArchiveFileHasFileHashKey(VRAX::IObject* handle) = 0;
    virtual std::uint32_t ArchiveFileHasMultiAuthKey(VRAX::IObject* handle) = 0;
    virtual std::uint32_t ArchiveFileGetMultiAuthKinds(VRAX::IObject* handle, std::uint32_t* kinds,
                                                       std::uint32_t capacity,
                                                       std::uint32_t* required) = 0;
    virtual std::uint32_t ArchiveFileClearKey(VRAX::IObject* handle) = 0;

    virtual std::uint32_t ArchiveFileUnlockPassword(VRAX::IObject* handle,
                                                    const wchar_t* password) = 0;
    virtual std::uint32_t ArchiveFileUnlockPasswordLess(VRAX::IObject* handle) = 0;
    virtual std::uint32_t ArchiveFileUnlockPublicKeyFile(VRAX::IObject* handle,
                                                         const wchar_t* path) = 0;
    virtual std::uint32_t ArchiveFileUnlockPublicKey(VRAX::IObject* handle,
                                                     const std::uint8_t* privateKey,
                                                     std::uint32_t size) = 0;
    virtual std::uint32_t ArchiveFileUnlockFileHash(VRAX::IObject* handle, const std::uint8_t* hash,
                                                    std::uint32_t size) = 0;
    virtual std::uint32_t ArchiveFileUnlockFileHashPath(VRAX::IObject* handle,
                                                        const wchar_t* path) = 0;
    virtual std::uint32_t ArchiveFileUnlockMultiAuth(VRAX::IObject* handle,
                                                     VRAX::IObject* param) = 0;

    // Key-file hashing (runs on the calling thread; the manager may be used meanwhile).
    virtual std::uint32_t CreateFileHashGenerator(VRAX::IObject** handle) = 0;
    virtual std::uint32_t FileHashGeneratorGenerate(VRAX::IObject* generator) = 0;
    virtual std::uint32_t FileHashGeneratorGetHash(VRAX::IObject* generator, std::uint8_t* buffer,
                                                   std::uint32_t capacity,
                                                   std::uint32_t* required) = 0;
    virtual std::uint32_t FileHashGeneratorSetFilePath(VRAX::IObject* generator,
                                                       const wchar_t* path) = 0;
    virtual std::uint32_t FileHashGeneratorSetCallback(VRAX::IObject* generator,
                                                       FileHashGeneratorCallback callback) = 0;
    virtual std::uint32_t FileHashGeneratorSetCallbackData(VRAX::IObject* generator,
                                                           std::uint32_t data) = 0;
    virtual std::uint32_t FileHashGeneratorManagerGetStatus(VRAX::IObject* manager,
                                                            VRAX::IObject** status) = 0;
    virtual std::uint32_t FileHashGeneratorManagerCancel(VRAX::IObject* manager) = 0;
    virtual std::uint32_t FileHashGeneratorStatusGetState(VRAX::IObject* status,
                                                          std::uint32_t* state) = 0;
    // The key file's size and the bytes hashed so far when the snapshot was taken.
    virtual std::uint32_t FileHashGeneratorStatusGetFileSize(VRAX::IObject* status,
                                                             std::uint64_t* size) = 0;
    virtual std::uint32_t FileHashGeneratorStatusGetHashedSize(VRAX::IObject* status,
                                                               std::uint64_t* size) = 0;

    // Multi-authentication parameters.
    virtual std::uint32_t CreateMultiAuthParam(VRAX::IObject** handle) = 0;
    virtual std::uint32_t MultiAuthParamSetKinds(VRAX::IObject* param, std::uint32_t kinds) = 0;
    virtual std::uint32_t MultiAuthParamSetPassword(VRAX::IObject* param,
                                                    const wchar_t* password) = 0;
    virtual std::uint32_t MultiAuthParamSetPrivateKey(VRAX::IObject* param,
                                                      const std::uint8_t* data,
                                                      std::uint32_t size) = 0;
    virtual std::uint32_t MultiAuthParamSetFileHash(VRAX::IObject* param, const std::uint8_t* data,
                                                    std::uint32_t size) = 0;

    // Extraction (the extractor runs on the calling thread; the manager, its status snapshots
    // and questions may be used from another thread meanwhile).
    virtual std::uint32_t CreateExtractor(VRAX::IObject** handle) = 0;
    virtual std::uint32_t ExtractorExtract(VRAX::IObject* extractor) = 0;
    virtual std::uint32_t ExtractorSetArchiveFile(VRAX::IObject* extractor,
                                                  VRAX::IObject* archive) = 0;
    virtual std::uint32_t ExtractorSetOutputFolder(VRAX::IObject* extractor,
                                                   const wchar_t* path) = 0;
    // A mode outside its enum is REPLACE or DIRECT, as after a reset.
    virtual std::uint32_t ExtractorSetOverwriteMode(VRAX::IObject* extractor,
                                                    std::uint32_t mode) = 0;
    virtual std::uint32_t ExtractorSetFolderMode(VRAX::IObject* extractor, std::uint32_t mode) = 0;
    virtual std::uint32_t ExtractorSetCallback(VRAX::IObject* extractor,
                                               VRAXV3_EXTRACTOR_CALLBACK callback) = 0;
    virtual std::uint32_t ExtractorSetCallbackData(VRAX::IObject* extractor,
                                                   std::uint32_t data) = 0;
    // A _VRAXV3_EXTRACTOR_MODE: extract (the default), test, list or stream; another value is
    // VRAXV3_E_INVALID_ARG and leaves the mode as it was.
    virtual std::uint32_t ExtractorSetMode(VRAX::IObject* extractor, std::uint32_t mode) = 0;
    // A _VRAXV3_EXTRACTOR_DAMAGE; another value is VRAXV3_E_INVALID_ARG.
    virtual std::uint32_t ExtractorSetDamagePolicy(VRAX::IObject* extractor,
                                                   std::uint32_t policy) = 0;
    // The descriptor the stream mode writes the files' bytes to (not owned).
    virtual std::uint32_t ExtractorSetOutputStream(VRAX::IObject* extractor, int fd) = 0;
    // A pattern of the item selection (a _VRAXV3_EXTRACTOR_PATTERN and a glob; see
    // IExtractor::AddPattern); an empty one or another kind is VRAXV3_E_INVALID_ARG.
    virtual std::uint32_t ExtractorAddPattern(VRAX::IObject* extractor, std::uint32_t kind,
                                              const wchar_t* pattern) = 0;
    // Whether each item done is reported (VRAXV3_EXTRACTOR_EVENT_WRITTEN_ITEM); 0 or 1.
    virtual std::uint32_t ExtractorSetReportWritten(VRAX::IObject* extractor,
                                                    std::uint32_t report) = 0;
    // Items the pattern at index matched in the last run.
    virtual std::uint32_t ExtractorGetPatternMatches(VRAX::IObject* extractor, std::uint32_t index,
                                                     std::uint64_t* value) = 0;
    virtual std::uint32_t ExtractorManagerGetStatus(VRAX::IObject* manager,
                                                    VRAX::IObject** status) = 0;
    virtual std::uint32_t ExtractorManagerGetUpdateStatus(VRAX::IObject* manager,
                                                          VRAX::IObject** question) = 0;
    virtual std::uint32_t ExtractorManagerSetResponse(VRAX::IObject* manager,
                                                      std::uint32_t response) = 0;
    virtual std::uint32_t ExtractorManagerCancel(VRAX::IObject* manager) = 0;
    virtual std::uint32_t ExtractorStatusGetState(VRAX::IObject* status, std::uint32_t* state) = 0;
    virtual std::uint32_t ExtractorStatusGetArchivePath(VRAX::IObject* status, wchar_t* buffer,
                                                        std::uint32_t capacity,
                                                        std::uint32_t* required) = 0;
    virtual std::uint32_t ExtractorStatusGetTotalCount(VRAX::IObject* status,
                                                       std::uint64_t* value) = 0;
    virtual std::uint32_t ExtractorStatusGetTotalSize(VRAX::IObject* status,
                                                      std::uint64_t* value) = 0;
    virtual std::uint32_t ExtractorStatusGetDoneCount(VRAX::IObject* status,
                                                      std::uint64_t* value) = 0;
    virtual std::uint32_t ExtractorStatusGetDoneSize(VRAX::IObject* status,
                                                     std::uint64_t* value) = 0;
    virtual std::uint32_t ExtractorStatusGetFileState(VRAX::IObject* status,
                                                      std::uint32_t* state) = 0;
    virtual std::uint32_t ExtractorStatusGetItemPath(VRAX::IObject* status, wchar_t* buffer,
                                                     std::uint32_t capacity,
                                                     std::uint32_t* required) = 0;
    virtual std::uint32_t ExtractorStatusGetItemName(VRAX::IObject* status, wchar_t* buffer,
                                                     std::uint32_t capacity,
                                                     std::uint32_t* required) = 0;
    virtual std::uint32_t ExtractorStatusGetItemSize(VRAX::IObject* status,
                                                     std::uint64_t* value) = 0;
    virtual std::uint32_t ExtractorStatusGetBaseFolder(VRAX::IObject* status, wchar_t* buffer,
                                                       std::uint32_t capacity,
                                                       std::uint32_t* required) = 0;
    virtual std::uint32_t ExtractorStatusGetOutcome(VRAX::IObject* status,
                                                    VRAXV3_EXTRACTOR_OUTCOME* outcome) = 0;
    virtual std::uint32_t ExtractorStatusGetItemWritten(VRAX::IObject* status,
                                                        std::uint64_t* value) = 0;
    virtual std::uint32_t ExtractorUpdateStatusGetPath(VRAX::IObject* question, wchar_t* buffer,
                                                       std::uint32_t capacity,
                                                       std::uint32_t* required) = 0;
    virtual std::uint32_t
    ExtractorUpdateStatusGetExistingFileData(VRAX::IObject* question,
                                             OVFile::CWinFileAttributeData* data) = 0;
    virtual std::uint32_t
    ExtractorUpdateStatusGetArchivedFileData(VRAX::IObject* question,
                                             OVFile::CWinFileAttributeData* data) = 0;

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
