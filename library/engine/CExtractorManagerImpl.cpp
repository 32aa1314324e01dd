/*
 * Implements the manager, which tracks the status of an extraction and tells the application about
 * it. Each event updates the status under its lock and may notify the callback. It also picks the
 * base folder and decides overwrites, asking the application through a pending question that can
 * be fetched only while the QUESTION callback runs. Most events check the cancel flag first, so
 * Cancel, which may be called from another thread, takes effect at the next event by throwing.
 */
#include "library/engine/CExtractorManagerImpl.h"

#include "library/container/format/CException.h"
#include "library/interface/ExceptionStatus.h"
#include "library/utility/CException.h"
#include "library/utility/CreateObject.h"

namespace VRAXLibV3::VRAX {

CExtractorManagerImpl::CExtractorManagerImpl() = default;

CExtractorManagerImpl::~CExtractorManagerImpl() {
    // A question still pending holds a reference, which is released here.
    if (m_question.HasLock()) {
        if (auto* question = m_question.Get()) {
            question->Release();
        }
    }
}

bool CExtractorManagerImpl::IsName(const char* identity) const {
    return utility::IsSameName(identity, NAME) ||
           utility::IsSameName(identity, IExtractorManager::NAME) ||
           CObjectHaveLastErrorImpl::IsBaseName(identity);
}

IExtractorStatus* CExtractorManagerImpl::GetStatus() {
    // Each call makes a new status object from the current status data and adds the last error.
    auto* status = utility::CreateObjectOrThrow<CExtractorStatusImpl>(m_status.Get());
    status->SetLastError(GetLastError());
    return status;
}

IExtractorUpdateStatus* CExtractorManagerImpl::GetUpdateStatus() {
    // The reference is added inside the lock, so the question cannot be released between reading
    // it and AddRef.
    IExtractorUpdateStatus* copy = m_question.Update([](CExtractorUpdateStatusImpl* question) {
        if (question != nullptr) {
            question->AddRef(); // handed out as is: a question never changes
        }
        return static_cast<IExtractorUpdateStatus*>(question);
    });
    // Null means no question is pending, which is the case outside the QUESTION callback.
    if (copy == nullptr) {
        ThrowException(VRAXV3_E_FAIL);
    }
    return copy;
}

void CExtractorManagerImpl::SetResponse(_VRAXV3_EXTRACTOR_UPDATE_RESPONSE response) {
    // The response stays in place until it is changed, so YES_ALL and NO_ALL answer every later
    // question.
    m_response.Set(response);
}

void CExtractorManagerImpl::Cancel() {
    // Relaxed order is enough because only the flag itself is shared; it is seen at the next
    // CheckCancel.
    m_cancel.store(true, std::memory_order_relaxed);
}

void CExtractorManagerImpl::CheckCancel() const {
    if (m_cancel.load(std::memory_order_relaxed)) {
        // The thrown cancel ends the extraction through the extractor's normal error path.
        OVFile::ThrowException(OVFile::OVFILE_E_CANCEL);
    }
}

template <class F> void CExtractorManagerImpl::UpdateStatus(F&& f) {
    m_status.Update([&](CExtractorStatusData& status) {
        f(status);
        // Update expects a value; the 0 is ignored.
        return 0;
    });
}

void CExtractorManagerImpl::Notify(std::uint32_t event, void* sender) {
    if (m_callback == nullptr) {
        return;
    }
    try {
        m_callback(m_callbackData, event, sender);
    } catch (...) {
        // The application's failures are its own; the extraction goes on.
    }
}

void CExtractorManagerImpl::OnStart(const std::wstring& archivePath) {
    // Checked before any state changes, so a cancelled run records no start.
    CheckCancel();
    m_archivePath = archivePath;
    UpdateStatus([&](CExtractorStatusData& s) {
        s.state = VRAXV3_EXTRACTOR_STATE_STARTED;
        s.archivePath = archivePath;
    });
    Notify(VRAXV3_EXTRACTOR_EVENT_START, static_cast<IExtractorManager*>(this));
}

void CExtractorManagerImpl::OnParsed(std::uint64_t itemCount, std::uint64_t totalSize) {
    CheckCancel();
    UpdateStatus([&](CExtractorStatusData& s) {
        s.state = VRAXV3_EXTRACTOR_STATE_PARSED;
        s.totalCount = itemCount;
        s.totalSize = totalSize;
    });
}

void CExtractorManagerImpl::OnEnd() {
    UpdateStatus([](CExtractorStatusData& s) { s.state = VRAXV3_EXTRACTOR_STATE_ENDED; });
    Notify(VRAXV3_EXTRACTOR_EVENT_END);
}

void CExtractorManagerImpl::OnErrorEnd() {
    try {
        UpdateStatus([](CExtractorStatusData& s) { s.state = VRAXV3_EXTRACTOR_STATE_ERROR_ENDED; });
    } catch (...) {
        Exception::ConvertCurrentException(); // no status without its lock; still notify
    }
    Notify(VRAXV3_EXTRACTOR_EVENT_END);
}

void CExtractorManagerImpl::OnCreateBaseFolder(const OVFile::CAttributeIndex& items,
                                               std::wstring& baseFolder) {
    CheckCancel();
    bool subfolder = false;
    if (m_folderMode == VRAXV3_EXTRACTOR_FOLDER_SUBFOLDER) {
        subfolder = true;
    } else if (m_folderMode == VRAXV3_EXTRACTOR_FOLDER_SUBFOLDER_UNLESS_SINGLE) {
        // For example, an empty archive or a single top-level folder gets no subfolder, while a
        // single top-level file or two top-level items get one.
        subfolder = items.Count() != 0 && !(items.TopLevelCount() == 1 && items.TopLevelIsFolder());
    }
    if (subfolder) {
        std::wstring path;
        MakeSubfolderPath(path);
        // When MakeSubfolderPath gives an empty path, the base folder stays unchanged.
        if (!path.empty()) {
            baseFolder = path;
        }
    }
    UpdateStatus([&](CExtractorStatusData& s) { s.baseFolder = baseFolder; });
}

bool CExtractorManagerImpl::DecideOverwrite(const OVFile::CFileExtractorData& item) {
    if (m_overwriteMode == VRAXV3_EXTRACTOR_OVERWRITE_KEEP) {
        // KEEP never asks: the item is written only when no output exists.
        return !OutputExists(item);
    }
    bool ask = false;
    if (m_overwriteMode == VRAXV3_EXTRACTOR_OVERWRITE_ASK) {
        ask = OutputExists(item);
    } else if (m_overwriteMode == VRAXV3_EXTRACTOR_OVERWRITE_ASK_NEWER) {
        // REPLACE asks nothing and overwrites; ASK_NEWER asks only when an existing output is
        // newer.
        ask = OutputExists(item) && IsExistingNewer(item);
    }
    if (!ask) {
        return true;
    }
    // A standing YES_ALL or NO_ALL from earlier questions answers without asking again.
    const auto standing = m_response.Get();
    if (standing == VRAXV3_EXTRACTOR_UPDATE_RESPONSE_YES_ALL) {
        return true;
    }
    if (standing == VRAXV3_EXTRACTOR_UPDATE_RESPONSE_NO_ALL) {
        return false;
    }

    // The question is published before Notify so the callback can fetch it with GetUpdateStatus;
    // any question left pending is released first.
    CExtractorUpdateStatusImpl* question = MakeQuestion(item);
    m_question.Update([&](CExtractorUpdateStatusImpl*& pending) {
        if (pending != nullptr) {
            pending->Release();
        }
        pending = question;
        return 0;
    });
    UpdateStatus([](CExtractorStatusData& s) { s.state = VRAXV3_EXTRACTOR_STATE_ASKED; });
    Notify(VRAXV3_EXTRACTOR_EVENT_QUESTION);
    // Withdrawn once the callback returns; copies already handed out keep their own reference.
    m_question.Update([](CExtractorUpdateStatusImpl*& pending) {
        if (pending != nullptr) {
            pending->Release();
            pending = nullptr;
        }
        return 0;
    });
    // Any answer other than NO or NO_ALL overwrites, including a response left over from before
    // the question. NO answers only this question, so the next one is asked again.
    const auto answer = m_response.Get();
    return answer != VRAXV3_EXTRACTOR_UPDATE_RESPONSE_NO &&
           answer != VRAXV3_EXTRACTOR_UPDATE_RESPONSE_NO_ALL;
}

bool CExtractorManagerImpl::OnExtractItem(const OVFile::CFileExtractorData& item) {
    CheckCancel();
    // Folders are always accepted and counted as written.
    if (item.IsFolder()) {
        UpdateStatus([](CExtractorStatusData& s) { ++s.outcome.writtenFolders; });
        return true;
    }
    if (DecideOverwrite(item)) {
        return true;
    }
    // A declined file is counted as kept.
    UpdateStatus([](CExtractorStatusData& s) { ++s.outcome.keptFiles; });
    return false;
}

void CExtractorManagerImpl::OnExtractedItem(const OVFile::CFileExtractorData& item) {
    CheckCancel();
    UpdateStatus([&](CExtractorStatusData& s) {
        // The per-item fields are cleared so the status shows no current item between items.
        ++s.doneCount;
        s.doneSize += item.FileSize();
        s.fileState = VRAXV3_EXTRACTOR_FILE_NONE;
        s.itemPath.clear();
        s.itemName.clear();
        s.itemSize = 0;
        s.itemWritten = 0;
    });
}

void CExtractorManagerImpl::OnCreateFile(const OVFile::CFileExtractorData& item) {
    CheckCancel();
    UpdateStatus([&](CExtractorStatusData& s) {
        s.fileState = VRAXV3_EXTRACTOR_FILE_CREATED;
        s.itemPath = item.Path();
        s.itemName = item.general != nullptr ? item.general->general.name : std::wstring();
        s.itemSize = item.FileSize();
        s.itemWritten = 0;
    });
    Notify(VRAXV3_EXTRACTOR_EVENT_CREATE_FILE);
}

void CExtractorManagerImpl::OnWrittenFile(const OVFile::CFileExtractorData&, std::uint64_t bytes) {
    CheckCancel();
    UpdateStatus([&](CExtractorStatusData& s) {
        s.fileState = VRAXV3_EXTRACTOR_FILE_WRITTEN;
        // Adds up the bytes written to the current file; OnCreateFile sets the count back to zero.
        s.itemWritten += bytes;
    });
    Notify(VRAXV3_EXTRACTOR_EVENT_WRITTEN_FILE);
}

void CExtractorManagerImpl::OnClosedFile(const OVFile::CFileExtractorData&) {
    CheckCancel();
    UpdateStatus([](CExtractorStatusData& s) {
        s.fileState = VRAXV3_EXTRACTOR_FILE_CLOSED;
        ++s.outcome.writtenFiles;
        // The bytes counted for this file are added to the run's written total.
        s.outcome.writtenSize += s.itemWritten;
    });
    Notify(VRAXV3_EXTRACTOR_EVENT_CLOSED_FILE);
}

void CExtractorManagerImpl::OnErrorClosedFile(const OVFile::CFileExtractorData&) {
    // Does not check for cancellation, so closing a file after an error is still recorded after
    // Cancel. It sends the same event as a normal close, and the file state tells the two apart.
    UpdateStatus([](CExtractorStatusData& s) { s.fileState = VRAXV3_EXTRACTOR_FILE_ERROR_CLOSED; });
    Notify(VRAXV3_EXTRACTOR_EVENT_CLOSED_FILE);
}

} // namespace VRAXLibV3::VRAX
