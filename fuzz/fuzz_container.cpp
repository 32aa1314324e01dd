// Any bytes given as a container: every archive-file question, then the archive entry and the
// attribute part with a fixed content key. Each must end in one of the library's errors.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CMemoryReaderCreator.h"
#include "library/container/attributes/CCompreFileAttributeBlockParser.h"
#include "library/container/attributes/CFileArchiveEncBlockIndexParser.h"
#include "library/container/attributes/CWinFileAttributeBlockParser.h"
#include "library/core/CFactory.h"
#include "library/core/CLibrary.h"
#include "library/core/ObjectCall.h"
#include "library/engine/IArchiveFile.h"
#include "library/utility/CObjectRelease.h"

using namespace VRAXLibV3;

namespace {

// Unlocks with the fixed key whatever the block says, so that the parsers behind the key
// see fuzzed entries and attribute parts.
class CFixedKeyDecoder : public OVFile::CEncodeInfoDataDecoder {
public:
    bool Decode(const OVFile::CEncodeInfoData& data, std::vector<std::uint8_t>& key) override {
        key.assign(data.keyLength <= 64 ? data.keyLength : 64, 0x5A);
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = InitializeLibrary() && fuzzing::CMemoryReaderCreator::Install();
    if (!ready) {
        return 0;
    }
    fuzzing::CMemoryInput::data = data;
    fuzzing::CMemoryInput::size = size;
    const std::wstring wide = L"/fuzz/input.qbox"; // any path: the reader serves the input
    utility::CObjectRelease<VRAX::IArchiveFile*> holder(VRAX::CFactory::NewArchiveFile());
    VRAX::IArchiveFile* file = holder.Get();
    if (VRAX::CallObject(file, [&] { file->Open(wide.c_str()); }) != VRAXV3_OK) {
        return 0;
    }
    VRAX::CallObject(file, [&] { file->CheckVersion(); });
    VRAX::CallObject(file, [&] { file->HasPasswordKey(); });
    VRAX::CallObject(file, [&] { file->HasPasswordLessKey(); });
    VRAX::CallObject(file, [&] { file->HasPublicKey(); });
    VRAX::CallObject(file, [&] { file->HasFileHashKey(); });
    VRAX::CallObject(file, [&] { file->HasMultiAuthKey(); });
    std::wstring text;
    VRAX::CallObject(file, [&] { file->GetInformation(text); });
    std::vector<std::uint32_t> kinds;
    VRAX::CallObject(file, [&] { file->GetMultiAuthKinds(kinds); });

    CFixedKeyDecoder decoder;
    for (std::uint16_t type : {0x10, 0x15, 0x16, 0x17, 0x18}) {
        VRAX::CallObject(file, [&] {
            file->Unlock(type, decoder);
            std::uint16_t archiveType = 0;
            OVFile::CFileArchiveBlockData archive;
            file->ReadArchiveBlock(archiveType, archive);
            OVFile::CFileAttributeBlockDataMap general;
            OVFile::CWinFileAttributeMap windows;
            OVFile::CCompreFileAttributeDataMap compressed;
            OVFile::CFileAttributeBlockParser generalParser(general);
            OVFile::CWinFileAttributeBlockParser winParser(windows);
            OVFile::CCompreFileAttributeBlockParser compreParser(compressed);
            const OVFile::CFileArchiveBlockIndexParser::CustomParserList custom{&winParser,
                                                                                &compreParser};
            const std::uint32_t bs = file->GetKeyData().blockSize;
            std::vector<std::uint8_t> buffer(bs > 0 && bs <= 64 ? bs * 16 : 256);
            OVFile::CFileArchiveEncBlockIndexParser(*file->GetReader(), archive, file->GetKeyData(),
                                                    file->GetContentKey(), buffer, generalParser,
                                                    custom)
                .Parse();
        });
    }
    return 0;
}
