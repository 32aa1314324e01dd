#include "library/core/CLibrary.h"

#include <clocale>
#include <new>

#include "library/engine/CArchiveFileImpl.h"
#include "library/container/read/CFactory.h"
#include "library/container/read/posix/CFileReaderPosixImpl.h"
#include "library/core/CFactory.h"
#include "library/core/CFileHashGeneratorImpl.h"
#include "library/engine/CMultiAuthParamImpl.h"
#include "library/crypto/hash/CFactory.h"
#include "library/crypto/hash/CHashMD5Impl.h"
#include "library/crypto/random/CFactory.h"
#include "library/crypto/random/CGeneratorImpl.h"
#include "library/crypto/rsa/CFactory.h"
#include "library/crypto/rsa/posix/CCreatorPosixImpl.h"
#include "library/crypto/uniqueinfo/CFactory.h"
#include "library/crypto/uniqueinfo/posix/CGeneratorPosixImpl.h"
#include "library/engine/CExtractorImpl.h"
#include "library/file/CFileFactory.h"
#include "library/file/posix/CFilePosixImpl.h"
#include "library/sync/CFactory.h"
#include "library/sync/posix/CSemaphorePosixImpl.h"

namespace VRAXLibV3 {

namespace {

// A creator with the one reference its holder keeps, or null.
template <class T> T* NewCreator() {
    auto* p = new (std::nothrow) T();
    if (p != nullptr) {
        p->AddRef();
    }
    return p;
}

} // namespace

bool InitializeLibrary() {
    std::setlocale(LC_ALL, "");

    SyncObject::CFactory::Get().m_semaphoreCreator.Reset(
        NewCreator<SyncObject::CSemaphoreCreatorPosixImpl>());
    CFileFactory::Get().m_fileCreator.Reset(NewCreator<CFileCreatorPosixImpl>());
    EnDecrypt::CFactory::Get().m_rsaCreator.Reset(NewCreator<EnDecrypt::Rsa::CCreatorPosixImpl>());
    UniqueInformation::CFactory::Get().m_generatorCreator.Reset(
        NewCreator<UniqueInformation::CGeneratorCreatorPosixImpl>());
    OVFile::CFactory::Get().m_readerCreator.Reset(NewCreator<OVFile::CReaderCreatorPosixImpl>());

    auto& random = Random::CFactory::Get();
    random.m_randCreator.Reset(NewCreator<Random::rand::CGeneratorCreatorImpl>());
    random.m_mt19937Creator.Reset(NewCreator<Random::RandomDeviceMT19937::CGeneratorCreatorImpl>());
    if (!SyncObject::CFactory::Get().m_semaphoreCreator) {
        return false;
    }
    auto& hash = Hash::CFactory::Get();
    if (!hash.m_md5Creator) {
        hash.m_md5Creator.Reset(NewCreator<Hash::MD5::CCreatorMD5Impl>());
    }
    if (!CFileFactory::Get().m_fileCreator || !OVFile::CFactory::Get().m_readerCreator) {
        return false;
    }
    VRAX::CFactory::Get().m_archiveFileCreator.Reset(NewCreator<VRAX::CArchiveFileCreatorImpl>());
    VRAX::CFactory::Get().m_fileHashGeneratorCreator.Reset(
        NewCreator<VRAX::CFileHashGeneratorCreatorImpl>());
    VRAX::CFactory::Get().m_multiAuthParamCreator.Reset(
        NewCreator<VRAX::CMultiAuthParamCreatorImpl>());
    VRAX::CFactory::Get().m_extractorCreator.Reset(NewCreator<VRAX::CExtractorCreatorImpl>());
    return static_cast<bool>(hash.m_md5Creator) &&
           static_cast<bool>(VRAX::CFactory::Get().m_archiveFileCreator);
}

void UninitializeLibrary() {
    SyncObject::CFactory::Get().m_semaphoreCreator.Reset();
    CFileFactory::Get().m_fileCreator.Reset();
    EnDecrypt::CFactory::Get().m_rsaCreator.Reset();
    UniqueInformation::CFactory::Get().m_generatorCreator.Reset();
    Random::CFactory::Get().m_randCreator.Reset();
    Random::CFactory::Get().m_mt19937Creator.Reset();
    Hash::CFactory::Get().m_md5Creator.Reset();
    OVFile::CFactory::Get().m_readerCreator.Reset();
    VRAX::CFactory::Get().m_archiveFileCreator.Reset();
    VRAX::CFactory::Get().m_fileHashGeneratorCreator.Reset();
    VRAX::CFactory::Get().m_multiAuthParamCreator.Reset();
    VRAX::CFactory::Get().m_extractorCreator.Reset();
}

} // namespace VRAXLibV3
