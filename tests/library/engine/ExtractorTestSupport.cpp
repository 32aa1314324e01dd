/*
 * Drives one extraction for the tests: ExtractContainer writes the container to disk, opens and
 * unlocks it with the password secret, configures an extractor and runs it, while the file-local
 * Callback logs each event into the CExtractionRecord named by g_record. That pointer is set just
 * before Extract and cleared after, so Callback only has a record during that call. Callback also
 * captures the manager from the start event and then serves the onWritten and onQuestion hooks.
 */
#include "tests/library/engine/ExtractorTestSupport.h"

#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "library/core/CFactory.h"
#include "library/core/ObjectCall.h"
#include "library/utility/StringConvert.h"
#include "tests/support/CTestPasswordDecoder.h"

using namespace VRAXLibV3;

namespace tivorn::test {

namespace {

CExtractionRecord* g_record = nullptr;

// ExtractContainer sets the callback data to 0x1234; any other value pushes 0xDEAD before the
// event, so event-list checks fail.
void Callback(std::uint32_t data, std::uint32_t event, void* sender) {
    CExtractionRecord& record = *g_record;
    if (data != 0x1234) {
        record.events.push_back(0xDEAD); // the callback data did not come back
    }
    record.events.push_back(event);
    if (event == VRAXV3_EXTRACTOR_EVENT_START) {
        // Later events use this pointer, so the start event must come first.
        record.manager = static_cast<VRAX::IExtractorManager*>(sender);
    }
    VRAX::IExtractorManager& manager = *record.manager;
    if (event == VRAXV3_EXTRACTOR_EVENT_WRITTEN_FILE) {
        utility::CObjectRelease<VRAX::IExtractorStatus*> status(manager.GetStatus());
        std::uint64_t before = 0;
        for (auto bytes : record.written) {
            before += bytes;
        }
        // Turns the manager's running total into a per-write delta: totals 16384 then 16385 give
        // 16384, then 1.
        record.written.push_back(status->GetItemWritten() - before);
        if (record.onWritten) {
            record.onWritten(manager, record.written.size());
        }
    }
    if (event == VRAXV3_EXTRACTOR_EVENT_CLOSED_FILE || event == VRAXV3_EXTRACTOR_EVENT_START) {
        // Cleared after onWritten runs, so counts restart per item.
        record.written.clear();
    }
    if (event == VRAXV3_EXTRACTOR_EVENT_QUESTION) {
        utility::CObjectRelease<VRAX::IExtractorUpdateStatus*> question(manager.GetUpdateStatus());
        record.questions.push_back(question->GetPath());
        if (record.onQuestion) {
            record.onQuestion(manager);
        }
    }
    // Thrown last, after every step above has recorded the event.
    if (record.throwInCallback) {
        throw 42;
    }
}

} // namespace

std::uint32_t ExtractContainer(CContainerWriter& writer, const CTempDir& dir,
                               const std::string& name, const std::string& output,
                               const CExtractSettings& settings, CExtractionRecord& record,
                               std::uint32_t* finalState) {
    if (writer.keyBlocks.empty()) {
        // The password block is added only when none exists, so repeat runs with one writer reuse
        // it.
        writer.keyBlocks.push_back(std::make_shared<CPasswordKeyBlockWriter>(L"secret"));
    }
    const std::wstring path = utility::FromUtf8(dir.Write(name, writer.Build()));
    utility::CObjectRelease<VRAX::IArchiveFile*> archive(VRAX::CFactory::NewArchiveFile());
    archive->Open(path.c_str());
    CTestPasswordDecoder decoder(L"secret");
    archive->Unlock(0x10, decoder);

    utility::CObjectRelease<VRAX::IExtractor*> extractor(VRAX::CFactory::NewExtractor());
    extractor->SetArchiveFile(archive.Get());
    const std::wstring out = utility::FromUtf8(output);
    extractor->SetOutputFolder(out.c_str());
    extractor->SetOverwriteMode(settings.overwriteMode);
    extractor->SetFolderMode(settings.folderMode);
    extractor->SetCallback(&Callback);
    extractor->SetCallbackData(0x1234);
    g_record = &record;
    VRAX::IExtractor* e = extractor.Get();
    const std::uint32_t status = VRAX::CallObject(e, [e] { e->Extract(); });
    g_record = nullptr;
    if (finalState != nullptr) {
        utility::CObjectRelease<VRAX::IExtractorManager*> manager(extractor->GetManager());
        utility::CObjectRelease<VRAX::IExtractorStatus*> snapshot(manager->GetStatus());
        *finalState = snapshot->GetState();
    }
    return status;
}

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace tivorn::test
