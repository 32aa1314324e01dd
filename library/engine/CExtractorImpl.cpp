#include "library/engine/CExtractorImpl.h"

#include "library/container/attributes/CCompressCustomFileAttributeUtility.h"
#include "library/container/attributes/CCustomFileAttributeUtilityWinImpl.h"
#include "library/container/body/CFileArchiveBlockEncExtractor.h"
#include "library/container/body/posix/CExtractWriterPosixImpl.h"
#include "library/container/format/CException.h"
#include "library/container/format/OVFileBlockType.h"
#include "library/engine/CArchiveFileImpl.h"
#include "library/engine/CExtractorManagerWinImpl.h"
#include "library/interface/CErrorImpl.h"
#include "library/interface/ExceptionStatus.h"
#include "library/utility/CException.h"
#include "library/utility/CreateObject.h"

namespace VRAXLibV3::VRAX {

bool CExtractorImpl::IsName(const char* identity) const {
    return utility::IsSameName(identity, NAME) || CObjectHaveLastErrorImpl::IsBaseName(identity);
}

void CExtractorImpl::SetArchiveFile(IObject* archive) {
    if (archive == nullptr || !archive->IsName(CArchiveFileImpl::NAME)) {
        ThrowException(VRAXV3_E_INVALID_ARG);
    }
    auto* file = static_cast<IArchiveFile*>(static_cast<IObjectHaveLastError*>(archive));
    if (!file->IsUnlocked()) {
        ThrowException(VRAXV3_E_INVALID_ARG);
    }
    m_archive.Share(file);
}

void CExtractorImpl::SetOutputFolder(const wchar_t* path) {
    if (path == nullptr) {
        ThrowException(VRAXV3_E_INVALID_ARG);
    }
    m_outputFolder = path;
    m_hasOutputFolder = true;
}

void CExtractorImpl::ClearOutputFolder() {
    m_outputFolder.clear();
    m_hasOutputFolder = false;
}

IExtractorManager* CExtractorImpl::GetManager() {
    return m_manager.Copy();
}

void CExtractorImpl::Extract() {
    if (!m_archive || !m_hasOutputFolder || !m_archive->IsUnlocked() ||
        m_archive->GetReader() == nullptr) {
        ThrowException(VRAXV3_E_INVALID_ARG);
    }
    try {
        Run();
    } catch (Exception::IException* e) {
        m_manager->SetLastError(NewError(Exception::ConvertException(e)));
        throw;
    } catch (...) {
        m_manager->SetLastError(NewError({}));
        throw;
    }
    m_manager->ClearLastError();
}

void CExtractorImpl::Run() {
    IArchiveFile& archive = *m_archive.Get();
    m_manager->SetOutputFolder(m_outputFolder);

    std::uint16_t type = 0;
    OVFile::CFileArchiveBlockData entry;
    try {
        archive.ReadArchiveBlock(type, entry);
    } catch (...) {
        m_manager->OnErrorEnd(); // the run ends before it started
        throw;
    }
    utility::CObjectRelease<OVFile::ICustomFileAttributeUtility*> utility(
        utility::CreateObjectOrThrow<OVFile::CCustomFileAttributeUtilityWinImpl>());
    if (type == OVFile::OVFILE_BLOCK_ARCHIVE_ENC_COMPRESS) {
        utility.Reset(utility::CreateObjectOrThrow<OVFile::CCompressCustomFileAttributeUtility>(
            utility.Get()));
    }
    utility::CObjectRelease<OVFile::IExtractWriter*> writer(
        utility::CreateObjectOrThrow<OVFile::CExtractWriterPosixImpl>());

    OVFile::CFileArchiveBlockEncExtractor::CInputs inputs{
        *archive.GetReader(),    archive.GetPath(), entry,         archive.GetKeyData(),
        archive.GetContentKey(), *utility.Get(),    *writer.Get(), m_outputFolder};
    std::unique_ptr<OVFile::CFileArchiveBlockEncExtractor> extractor;
    if (type == OVFile::OVFILE_BLOCK_ARCHIVE_ENC_COMPRESS) {
        extractor = std::make_unique<OVFile::CFileArchiveBlockEncCompreExtractor>(inputs);
    } else {
        extractor = std::make_unique<OVFile::CFileArchiveBlockEncExtractor>(inputs);
    }
    extractor->AddListener(m_manager.Get());
    extractor->AddFileWriterListener(m_manager.Get());
    extractor->Extract();
}

IExtractor* CExtractorCreatorImpl::CreateExtractor() {
    const utility::CObjectRelease<CExtractorManagerWinImpl*> manager(
        utility::CreateObject<CExtractorManagerWinImpl>());
    return manager ? utility::CreateObject<CExtractorImpl>(manager.Get()) : nullptr;
}

} // namespace VRAXLibV3::VRAX
