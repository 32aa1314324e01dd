/*
 * Implements the extractor that turns one unlocked archive into files, a byte stream, a test pass
 * or a listing. The setters check their value and store it. Extract checks that every setting the
 * chosen mode needs is present, runs the pipeline, and records the outcome as the manager's last
 * error. Run builds the pipeline from the archive's block type and the mode: it picks the
 * attribute utility, the writer, the item filter and a plain or checking extractor. It then orders
 * the listeners so that either the manager or the item reporter has the final say on each item.
 */
#include "library/engine/CExtractorImpl.h"

#include <optional>

#include "library/container/attributes/CCompressCustomFileAttributeUtility.h"
#include "library/container/attributes/CCustomFileAttributeUtilityWinImpl.h"
#include "library/container/body/CDiscardExtractWriterImpl.h"
#include "library/container/body/CFileArchiveBlockEncCompreBodyExtractor.h"
#include "library/container/body/CFileArchiveBlockEncExtractor.h"
#include "library/container/body/TCheckingBodyExtractor.h"
#include "library/container/body/posix/CExtractWriterPosixImpl.h"
#include "library/container/body/posix/CStreamExtractWriterImpl.h"
#include "library/container/format/CException.h"
#include "library/container/format/OVFileBlockType.h"
#include "library/engine/CArchiveFileImpl.h"
#include "library/engine/CExtractorItemReporter.h"
#include "library/engine/CExtractorManagerWinImpl.h"
#include "library/interface/CErrorImpl.h"
#include "library/interface/ExceptionStatus.h"
#include "library/utility/CException.h"
#include "library/utility/CreateObject.h"

namespace VRAXLibV3::VRAX {

namespace {

// The patterns first, then the caller's filter, which is asked only about the items they take.
class CBothFilters final : public OVFile::IItemFilter {
public:
    // Both references must outlive this object; in Run they point to m_selection and the caller's
    // filter, and both outlive the extractor that uses them.
    CBothFilters(OVFile::IItemFilter& first, OVFile::IItemFilter& second)
        : m_first(first), m_second(second) {}
    bool IsSelected(const OVFile::CFileExtractorData& item) override {
        return m_first.IsSelected(item) && m_second.IsSelected(item);
    }

private:
    OVFile::IItemFilter& m_first;
    OVFile::IItemFilter& m_second;
};

} // namespace

bool CExtractorImpl::IsName(const char* identity) const {
    // Answers to its own NAME and to the names of the last-error base, so it can be found through
    // either identity.
    return utility::IsSameName(identity, NAME) || CObjectHaveLastErrorImpl::IsBaseName(identity);
}

void CExtractorImpl::SetArchiveFile(IObject* archive) {
    // The name check must come before the cast, because only an object that answers to
    // CArchiveFileImpl::NAME is known to be an IArchiveFile. The cast goes down through
    // IObjectHaveLastError.
    if (archive == nullptr || !archive->IsName(CArchiveFileImpl::NAME)) {
        ThrowException(VRAXV3_E_INVALID_ARG);
    }
    auto* file = static_cast<IArchiveFile*>(static_cast<IObjectHaveLastError*>(archive));
    // A locked archive is refused here, and the check is repeated in Extract because the shared
    // archive object can change state after this call.
    if (!file->IsUnlocked()) {
        ThrowException(VRAXV3_E_INVALID_ARG);
    }
    // Share takes a reference, as the constructor does with the manager.
    m_archive.Share(file);
}

void CExtractorImpl::SetOutputFolder(const wchar_t* path) {
    if (path == nullptr) {
        ThrowException(VRAXV3_E_INVALID_ARG);
    }
    m_outputFolder = path;
    // An empty path still counts as set; only ClearOutputFolder unsets it.
    m_hasOutputFolder = true;
}

void CExtractorImpl::SetMode(_VRAXV3_EXTRACTOR_MODE mode) {
    // A value outside the four modes is refused, and the previous mode stays in place.
    if (mode != VRAXV3_EXTRACTOR_MODE_EXTRACT && mode != VRAXV3_EXTRACTOR_MODE_TEST &&
        mode != VRAXV3_EXTRACTOR_MODE_LIST && mode != VRAXV3_EXTRACTOR_MODE_STREAM) {
        ThrowException(VRAXV3_E_INVALID_ARG);
    }
    m_mode = mode;
}

void CExtractorImpl::SetDamagePolicy(_VRAXV3_EXTRACTOR_DAMAGE policy) {
    if (policy != VRAXV3_EXTRACTOR_DAMAGE_STOP && policy != VRAXV3_EXTRACTOR_DAMAGE_SKIP) {
        ThrowException(VRAXV3_E_INVALID_ARG);
    }
    m_damage = policy;
}

void CExtractorImpl::SetWriteFailurePolicy(_VRAXV3_EXTRACTOR_WRITE_FAILURE policy) {
    if (policy != VRAXV3_EXTRACTOR_WRITE_FAILURE_STOP &&
        policy != VRAXV3_EXTRACTOR_WRITE_FAILURE_SKIP) {
        ThrowException(VRAXV3_E_INVALID_ARG);
    }
    m_writeFailure = policy;
}

void CExtractorImpl::ClearOutputFolder() {
    m_outputFolder.clear();
    m_hasOutputFolder = false;
}

IExtractorManager* CExtractorImpl::GetManager() {
    // Copy is used rather than Get because the pointer leaves this object and goes to the caller.
    return m_manager.Copy();
}

void CExtractorImpl::Extract() {
    const bool writes = m_mode == VRAXV3_EXTRACTOR_MODE_EXTRACT;
    // Every mode needs an unlocked archive with a reader. Extract mode also needs an output
    // folder, and stream mode needs a descriptor of zero or more. Test and list modes need
    // neither.
    if (!m_archive || (writes && !m_hasOutputFolder) || !m_archive->IsUnlocked() ||
        m_archive->GetReader() == nullptr ||
        (m_mode == VRAXV3_EXTRACTOR_MODE_STREAM && m_stream < 0)) {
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
    // Reached only when the run succeeds, so an error from an earlier run does not remain.
    m_manager->ClearLastError();
}

void CExtractorImpl::Run() {
    IArchiveFile& archive = *m_archive.Get();
    const bool writes = m_mode == VRAXV3_EXTRACTOR_MODE_EXTRACT;
    // Only extract mode writes to disk; the other modes hand the manager an empty folder.
    const std::wstring outputFolder = writes ? m_outputFolder : std::wstring();
    m_manager->SetOutputFolder(outputFolder);
    // Testing and listing replace nothing, so they never ask, and make no subfolder.
    m_manager->SetOverwriteMode(writes ? m_overwriteMode : VRAXV3_EXTRACTOR_OVERWRITE_REPLACE);
    m_manager->SetFolderMode(writes ? m_folderMode : VRAXV3_EXTRACTOR_FOLDER_DIRECT);

    std::uint16_t type = 0;
    OVFile::CFileArchiveBlockData entry;
    try {
        // The entry's type decides the pipeline: with OVFILE_BLOCK_ARCHIVE_ENC_COMPRESS the
        // compressed classes are used, otherwise the plain ones.
        archive.ReadArchiveBlock(type, entry);
    } catch (...) {
        m_manager->OnErrorEnd(); // the run ends before it started
        throw;
    }
    // The Windows attribute utility is always made. For compressed blocks the compression utility
    // is built around it and takes its place.
    utility::CObjectRelease<OVFile::ICustomFileAttributeUtility*> utility(
        utility::CreateObjectOrThrow<OVFile::CCustomFileAttributeUtilityWinImpl>());
    if (type == OVFile::OVFILE_BLOCK_ARCHIVE_ENC_COMPRESS) {
        utility.Reset(utility::CreateObjectOrThrow<OVFile::CCompressCustomFileAttributeUtility>(
            utility.Get()));
    }
    utility::CObjectRelease<OVFile::IExtractWriter*> writer;
    if (writes) {
        // Files are replaced by folders only when that was asked for and the overwrite mode is
        // REPLACE; with ASK or KEEP that replacement is off.
        writer.Reset(utility::CreateObjectOrThrow<OVFile::CExtractWriterPosixImpl>(
            m_replaceFiles && m_overwriteMode == VRAXV3_EXTRACTOR_OVERWRITE_REPLACE));
    } else if (m_mode == VRAXV3_EXTRACTOR_MODE_STREAM) {
        const CExtractorManagerImpl* manager = m_manager.Get();
        // The stream writer checks for cancellation through the manager. The captured raw pointer
        // stays valid because m_manager holds the manager for the extractor's whole life.
        writer.Reset(utility::CreateObjectOrThrow<OVFile::CStreamExtractWriterImpl>(
            m_stream, [manager] { manager->CheckCancel(); }));
    } else {
        writer.Reset(utility::CreateObjectOrThrow<OVFile::CDiscardExtractWriterImpl>());
    }

    // inputs refers to the archive's data and to the locals utility and writer, so these must
    // outlive the extractor declared below. They do, because locals are destroyed in reverse order
    // of declaration.
    OVFile::CFileArchiveBlockEncExtractor::CInputs inputs{
        *archive.GetReader(),    archive.GetPath(), entry,         archive.GetKeyData(),
        archive.GetContentKey(), *utility.Get(),    *writer.Get(), outputFolder};
    // Counts are reset so that GetPatternMatches reflects this run only.
    m_selection.ResetCounts();
    std::optional<CBothFilters> both;
    // With both patterns and a caller filter set, CBothFilters is built inside `both` so it lives
    // until Run returns. With only one of them, that one is used. With none, the filter is null.
    if (m_filter != nullptr && !m_selection.Empty()) {
        inputs.filter = &both.emplace(m_selection, *m_filter);
    } else if (m_filter != nullptr) {
        inputs.filter = m_filter;
    } else {
        inputs.filter = m_selection.Empty() ? nullptr : &m_selection;
    }
    CExtractorItemReporter reporter(m_mode, m_callback, m_callbackData, m_reportWritten);
    if (writes) {
        // Only extract mode sends write failures to the reporter; SKIP lets a failed item be
        // passed over instead of ending the run.
        inputs.failures = &reporter;
        inputs.passFailedItems = m_writeFailure == VRAXV3_EXTRACTOR_WRITE_FAILURE_SKIP;
    }
    const bool compressed = type == OVFile::OVFILE_BLOCK_ARCHIVE_ENC_COMPRESS;
    // Damaged items are reported and passed over when testing, and when asked to otherwise.
    const bool checking =
        m_mode == VRAXV3_EXTRACTOR_MODE_TEST ||
        (m_mode != VRAXV3_EXTRACTOR_MODE_LIST && m_damage == VRAXV3_EXTRACTOR_DAMAGE_SKIP);
    std::unique_ptr<OVFile::CFileArchiveBlockEncExtractor> extractor;
    if (checking && compressed) {
        extractor = std::make_unique<
            OVFile::TCheckingArchiveExtractor<OVFile::CFileArchiveBlockEncCompreExtractor,
                                              OVFile::CFileArchiveBlockEncCompreBodyExtractor>>(
            inputs, reporter);
    } else if (checking) {
        extractor = std::make_unique<OVFile::TCheckingArchiveExtractor<
            OVFile::CFileArchiveBlockEncExtractor, OVFile::CFileArchiveBlockEncBodyExtractor>>(
            inputs, reporter);
    } else if (compressed) {
        extractor = std::make_unique<OVFile::CFileArchiveBlockEncCompreExtractor>(inputs);
    } else {
        extractor = std::make_unique<OVFile::CFileArchiveBlockEncExtractor>(inputs);
    }
    // In list and test modes the reporter is registered last, so its answer decides; in the other
    // modes the manager's answer decides.
    const bool decides =
        m_mode == VRAXV3_EXTRACTOR_MODE_LIST || m_mode == VRAXV3_EXTRACTOR_MODE_TEST;
    if (!decides) {
        extractor->AddListener(&reporter); // first: the manager's answer stands
    }
    extractor->AddListener(m_manager.Get());
    if (decides) {
        extractor->AddListener(&reporter); // last: its answer decides whether bodies are read
    }
    // The manager comes first, so status and progress are updated before the reporter hands an
    // item that is done to the application.
    extractor->AddFileWriterListener(m_manager.Get());
    extractor->AddFileWriterListener(&reporter);
    extractor->Extract();
}

IExtractor* CExtractorCreatorImpl::CreateExtractor() {
    // The extractor takes its own reference to the manager, so once this local reference is
    // released the extractor holds it alone. If the manager cannot be made, the result is null.
    const utility::CObjectRelease<CExtractorManagerWinImpl*> manager(
        utility::CreateObject<CExtractorManagerWinImpl>());
    return manager ? utility::CreateObject<CExtractorImpl>(manager.Get()) : nullptr;
}

} // namespace VRAXLibV3::VRAX
