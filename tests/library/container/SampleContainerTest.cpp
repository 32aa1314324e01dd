/*
 * Checks that the bundled example container opens with its password, shows its information text,
 * and that its encrypted index lists the expected folder and files. SampleWriter describes that
 * container for CContainerWriter. When an environment variable is set, the first test rewrites the
 * example file from it before reading, so the reading half always checks whatever file is on disk.
 * The second test is skipped unless requested; it writes the fuzzer's seed containers, each a
 * PasswordContainer altered by a small edit.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "library/container/attributes/CFileArchiveEncBlockIndexParser.h"
#include "library/container/attributes/CWinFileAttributeBlockParser.h"
#include "library/container/format/OVFileBlockType.h"
#include "library/core/CFactory.h"
#include "library/engine/CArchiveFileImpl.h"
#include "library/utility/StringConvert.h"
#include "tests/support/CContainerWriter.h"
#include "tests/support/CTestPasswordDecoder.h"
#include "tests/support/LibraryFixture.h"

using namespace VRAXLibV3;
using namespace tivorn::test;

namespace {

// The path is built from TIVORN_SOURCE_DIR, so regeneration and reading both touch the copy in the
// source tree.
const std::string kSamplePath = std::string(TIVORN_SOURCE_DIR) + "/examples/sample.qbox";
const std::wstring kSamplePassword = L"tivorn";
const std::wstring kSampleInformation = L"Tivorn のサンプルです。\r\n中身は短いテキストだけです。";

// Copies the UTF-8 bytes of the literal unchanged, with no terminator and no conversion.
Bytes Text(const std::string& utf8) {
    return Bytes(utf8.begin(), utf8.end());
}

// The bundled sample: password-locked, compressed, a folder and files with Japanese names.
CContainerWriter SampleWriter() {
    CContainerWriter writer;
    writer.compress = true;
    writer.information = kSampleInformation;
    writer.keyBlocks.push_back(std::make_shared<CPasswordKeyBlockWriter>(kSamplePassword));
    CWriterItem folder;
    folder.name = L"資料";
    folder.folder = true;
    folder.attributes = 0x10;
    CWriterItem first;
    first.name = L"はじめに.txt";
    first.content = Text("Tivorn で開けました。\n");
    CWriterItem second;
    second.name = L"見積書.txt";
    // parentId places the item under the folder; the first test reads this value back at its end.
    second.parentId = 1;
    second.content = Text("品名,数量\nりんご,3\nみかん,5\n");
    CWriterItem third;
    third.name = L"メモ.txt";
    third.parentId = 1;
    third.content = Text(std::string(2000, 'a'));
    // The listing check at the end of the first test expects the names in exactly this order.
    writer.items = {folder, first, second, third};
    return writer;
}

} // namespace

// Set TIVORN_WRITE_SAMPLE=1 to regenerate examples/sample.qbox.
TEST(SampleContainer, OpensWithItsPasswordAndListsItsItems) {
    EnsureLibrary();
    // Regeneration happens before the read, so the same run also verifies the freshly written
    // file.
    if (std::getenv("TIVORN_WRITE_SAMPLE") != nullptr) {
        const Bytes bytes = SampleWriter().Build();
        std::ofstream out(kSamplePath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Stops the test when the write failed, so a truncated file is never read back as the
        // sample.
        ASSERT_TRUE(out.good());
    }
    utility::CObjectRelease<VRAX::IArchiveFile*> file(VRAX::CFactory::NewArchiveFile());
    const std::wstring path = utility::FromUtf8(kSamplePath);
    file->Open(path.c_str());
    file->CheckVersion();
    file->HasPasswordKey();
    std::wstring text;
    file->GetInformation(text);
    EXPECT_EQ(text, kSampleInformation);

    CTestPasswordDecoder decoder(kSamplePassword);
    // The decoder is built from the same password the writer used, which is what lets Unlock open
    // the password key block.
    file->Unlock(OVFile::OVFILE_BLOCK_PASSWORD_KEY, decoder);
    std::uint16_t type = 0;
    OVFile::CFileArchiveBlockData archive;
    // The sample was written with compress set, so its archive block is expected to be the
    // encrypted, compressed kind.
    file->ReadArchiveBlock(type, archive);
    EXPECT_EQ(type, OVFile::OVFILE_BLOCK_ARCHIVE_ENC_COMPRESS);

    OVFile::CFileAttributeBlockDataMap general;
    OVFile::CWinFileAttributeMap windows;
    // The general parser fills the general map with one entry per item. winParser is handed in as
    // a custom parser and collects the Windows attributes into the windows map.
    OVFile::CFileAttributeBlockParser generalParser(general);
    OVFile::CWinFileAttributeBlockParser winParser(windows);
    const OVFile::CFileArchiveBlockIndexParser::CustomParserList custom{&winParser};
    Bytes buffer(16 * 1024);
    // Parse needs the reader, the archive block, and both keys obtained by Unlock; the 16 KiB
    // buffer serves as its working space.
    OVFile::CFileArchiveEncBlockIndexParser(*file->GetReader(), archive, file->GetKeyData(),
                                            file->GetContentKey(), buffer, generalParser, custom)
        .Parse();
    std::vector<std::wstring> names;
    // Only the names are collected; the id from the structured binding goes unused.
    for (const auto& [id, item] : general) {
        names.push_back(item.general.name);
    }
    EXPECT_EQ(names,
              (std::vector<std::wstring>{L"資料", L"はじめに.txt", L"見積書.txt", L"メモ.txt"}));
    EXPECT_EQ(general.at(3).parentId, 1u);
}

// Set TIVORN_WRITE_FUZZ_SEEDS=1 to regenerate the fuzzer's seed containers.
TEST(SampleContainer, FuzzSeedsCanBeRegenerated) {
    EnsureLibrary();
    if (std::getenv("TIVORN_WRITE_FUZZ_SEEDS") == nullptr) {
        // Without the variable the test ends here as skipped, so ordinary runs never overwrite the
        // seeds.
        GTEST_SKIP() << "seeds are regenerated on request only";
    }
    const std::string folder = std::string(TIVORN_SOURCE_DIR) + "/fuzz/seeds/container/";
    // The fuzzer unlocks with a key of 0x5A bytes, so the seeds use it too.
    const std::pair<const char*, std::function<void(CContainerWriter&)>> seeds[] = {
        {"aes128.qbox", [](CContainerWriter&) {}},
        {"blowfish448-compressed.qbox",
         [](CContainerWriter& w) { w.algorithm = 4, w.keyLength = 56, w.compress = true; }},
        {"camellia256-multiauth.qbox",
         [](CContainerWriter& w) {
             // keyLength counts bytes: 56 × 8 = 448 bits and 32 × 8 = 256 bits, matching the file
             // names.
             w.algorithm = 6, w.keyLength = 32;
             w.information = L"seed";
             // Adds a raw multi-auth key block alongside the password key.
             w.keyBlocks.push_back(std::make_shared<CRawKeyBlockWriter>(
                 OVFile::OVFILE_BLOCK_MULTI_AUTH_KEY, MultiAuthMethodBytes(0x5)));
         }},
    };
    for (const auto& [name, edit] : seeds) {
        // Every seed starts from a fresh PasswordContainer, so edits never carry over from one
        // seed to the next.
        CContainerWriter writer = PasswordContainer();
        edit(writer);
        // Set after the edit because it uses the edited keyLength, for example 56 bytes of 0x5A
        // for the Blowfish seed.
        writer.contentKey.assign(writer.keyLength, 0x5A);
        const Bytes bytes = writer.Build();
        // trunc replaces any older seed of the same name.
        std::ofstream out(folder + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good());
    }
}
