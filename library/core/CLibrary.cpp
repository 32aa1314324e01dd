#include "library/core/CLibrary.h"

#include "library/container/read/CFactory.h"
#include "library/container/read/posix/CFileReaderPosixImpl.h"
#include "library/core/CFactory.h"
#include "library/core/CFileHashGeneratorImpl.h"
#include "library/crypto/hash/CFactory.h"
#include "library/crypto/hash/CHashMD5Impl.h"
#include "library/crypto/rsa/CFactory.h"
#include "library/crypto/rsa/posix/CCreatorPosixImpl.h"
#include "library/crypto/uniqueinfo/CFactory.h"
#include "library/crypto/uniqueinfo/posix/CGeneratorPosixImpl.h"
#include "library/engine/CArchiveFileImpl.h"
#include "library/engine/CExtractorImpl.h"
#include "library/engine/CMultiAuthParamImpl.h"
#include "library/file/CFileFactory.h"
#include "library/file/posix/CFilePosixImpl.h"
#include "library/sync/CFactory.h"
#include "library/sync/posix/CSemaphorePosixImpl.h"
#include "library/utility/CreateObject.h"

namespace VRAXLibV3 {

bool InitializeLibrary() {
    SyncObject::CFactory::Get().m_semaphoreCreator.Reset(
        utility::CreateObject<SyncObject::CSemaphoreCreatorPosixImpl>());
    CFileFactory::Get().m_fileCreator.Reset(utility::CreateObject<CFileCreatorPosixImpl>());
    EnDecrypt::CFactory::Get().m_rsaCreator.Reset(
        utility::CreateObject<EnDecrypt::Rsa::CCreatorPosixImpl>());
    UniqueInformation::CFactory::Get().m_generatorCreator.Reset(
        utility::CreateObject<UniqueInformation::CGeneratorCreatorPosixImpl>());
    OVFile::CFactory::Get().m_readerCreator.Reset(
        utility::CreateObject<OVFile::CReaderCreatorPosixImpl>());

    if (!SyncObject::CFactory::Get().m_semaphoreCreator) {
        return false;
    }
    auto& hash = Hash::CFactory::Get();
    if (!hash.m_md5Creator) {
        hash.m_md5Creator.Reset(utility::CreateObject<Hash::MD5::CCreatorMD5Impl>());
    }
    if (!CFileFactory::Get().m_fileCreator || !OVFile::CFactory::Get().m_readerCreator) {
        return false;
    }
    VRAX::CFactory::Get().m_archiveFileCreator.Reset(
        utility::CreateObject<VRAX::CArchiveFileCreatorImpl>());
    VRAX::CFactory::Get().m_fileHashGeneratorCreator.Reset(
        utility::CreateObject<VRAX::CFileHashGeneratorCreatorImpl>());
    VRAX::CFactory::Get().m_multiAuthParamCreator.Reset(
        utility::CreateObject<VRAX::CMultiAuthParamCreatorImpl>());
    VRAX::CFactory::Get().m_extractorCreator.Reset(
        utility::CreateObject<VRAX::CExtractorCreatorImpl>());
    return static_cast<bool>(hash.m_md5Creator) &&
           static_cast<bool>(VRAX::CFactory::Get().m_archiveFileCreator);
}

void UninitializeLibrary() {
    SyncObject::CFactory::Get().m_semaphoreCreator.Reset();
    CFileFactory::Get().m_fileCreator.Reset();
    EnDecrypt::CFactory::Get().m_rsaCreator.Reset();
    UniqueInformation::CFactory::Get().m_generatorCreator.Reset();
    Hash::CFactory::Get().m_md5Creator.Reset();
    OVFile::CFactory::Get().m_readerCreator.Reset();
    VRAX::CFactory::Get().m_archiveFileCreator.Reset();
    VRAX::CFactory::Get().m_fileHashGeneratorCreator.Reset();
    VRAX::CFactory::Get().m_multiAuthParamCreator.Reset();
    VRAX::CFactory::Get().m_extractorCreator.Reset();
}

} // namespace VRAXLibV3
