// Any bytes given as a container, unlocked with a fixed key and extracted into a scratch
// folder that is emptied for every input. Whatever the bytes say, the run must end in one of
// the library's statuses and write nothing outside the scratch folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "CMemoryReaderCreator.h"
#include "library/core/CFactory.h"
#include "library/core/CLibrary.h"
#include "library/core/ObjectCall.h"
#include "library/engine/IArchiveFile.h"
#include "library/utility/CObjectRelease.h"
#include "library/utility/StringConvert.h"

using namespace VRAXLibV3;

namespace {

class CFixedKeyDecoder : public OVFile::CEncodeInfoDataDecoder {
public:
    bool Decode(const OVFile::CEncodeInfoData& data, std::vector<std::uint8_t>& key) override {
        key.assign(data.keyLength <= 64 ? data.keyLength : 64, 0x5A);
        return true;
    }
};

// Answers every question with "yes" so that replacing paths is exercised too.
void Answer(std::uint32_t, std::uint32_t event, void* sender) {
    static VRAX::IExtractorManager* manager = nullptr;
    if (event == VRAXV3_EXTRACTOR_EVENT_START) {
        manager = static_cast<VRAX::IExtractorManager*>(sender);
    } else if (event == VRAXV3_EXTRACTOR_EVENT_QUESTION && manager != nullptr) {
        manager->SetResponse(VRAXV3_EXTRACTOR_UPDATE_RESPONSE_YES);
    }
}

const std::string& Scratch() {
    static const std::string path = "/tmp/fuzz_extract_" + std::to_string(::getpid());
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = InitializeLibrary() && fuzzing::CMemoryReaderCreator::Install();
    if (!ready) {
        return 0;
    }
    fuzzing::CMemoryInput::data = data;
    fuzzing::CMemoryInput::size = size;
    // The container's name gives the subfolder; its bytes come from memory.
    const std::string container = Scratch() + ".qbox";
    const std::string output = Scratch() + "/out";
    std::error_code ignored;
    std::filesystem::remove_all(Scratch(), ignored);
    std::filesystem::create_directories(output, ignored);
    const std::wstring wide = utility::FromUtf8(container);
    const std::wstring out = utility::FromUtf8(output);
    utility::CObjectRelease<VRAX::IArchiveFile*> holder(VRAX::CFactory::NewArchiveFile());
    VRAX::IArchiveFile* file = holder.Get();
    CFixedKeyDecoder decoder;
    for (std::uint16_t type : {0x10, 0x15, 0x16, 0x17, 0x18}) {
        if (VRAX::CallObject(file, [&] {
                file->Open(wide.c_str());
                file->Unlock(type, decoder);
            }) != VRAXV3_OK) {
            continue;
        }
        utility::CObjectRelease<VRAX::IExtractor*> extractor(VRAX::CFactory::NewExtractor());
        VRAX::IExtractor* e = extractor.Get();
        for (const auto overwrite :
             {VRAXV3_EXTRACTOR_OVERWRITE_REPLACE, VRAXV3_EXTRACTOR_OVERWRITE_ASK}) {
            VRAX::CallObject(e, [&] {
                e->SetArchiveFile(file);
                e->SetOutputFolder(out.c_str());
                e->SetOverwriteMode(overwrite);
                e->SetFolderMode(VRAXV3_EXTRACTOR_FOLDER_SUBFOLDER_UNLESS_SINGLE);
                e->SetCallback(&Answer);
                e->Extract();
            });
        }
        // Nothing may appear beside the output folder.
        for (const auto& entry : std::filesystem::directory_iterator(Scratch(), ignored)) {
            if (entry.path() != output) {
                __builtin_trap();
            }
        }
        std::filesystem::remove_all(output, ignored);
        std::filesystem::create_directories(output, ignored);
    }
    std::filesystem::remove_all(Scratch(), ignored);
    std::remove(container.c_str());
    return 0;
}
