/*
 * Tests of the archive file object: opening containers built by CContainerWriter or by hand, its
 * questions about key blocks, information text and multi-authentication kinds, and unlocking with
 * decoders. Most calls go through Call, which runs one operation through VRAX::CallObject and
 * returns its status code, so each case compares a code, and LastMessage reads the message of the
 * error the object kept. One m_file is reused within a test: each Open replaces the container
 * before, and Unlock, ClearKey and Close change what later calls return.
 * DamagedContainersGiveTheirErrors pairs a byte image with the status of Open and of one operation
 * after it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "library/container/format/CException.h"
#include "library/container/format/OVFileBlockType.h"
#include "library/core/CFactory.h"
#include "library/core/ObjectCall.h"
#include "library/crypto/keyblock/MultiAuthFlag.h"
#include "library/engine/CArchiveFileImpl.h"
#include "library/utility/StringConvert.h"
#include "tests/support/CContainerWriter.h"
#include "tests/support/CTestPasswordDecoder.h"
#include "tests/support/LibraryFixture.h"

using namespace VRAXLibV3;
using namespace tivorn::test;
using VRAX::IArchiveFile;

namespace {

using Op = std::function<void(IArchiveFile&)>;

// Operations as values, so a case table can name the call to make after Open; their results are
// ignored, only the status Call returns counts.
const Op kCheckVersion = [](IArchiveFile& f) { f.CheckVersion(); };
const Op kHasPassword = [](IArchiveFile& f) { f.HasPasswordKey(); };
const Op kInformation = [](IArchiveFile& f) {
    std::wstring text;
    f.GetInformation(text);
};

class ArchiveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureLibrary();
        // A new archive file for each test; CObjectRelease releases it when the fixture ends.
        m_file.Reset(VRAX::CFactory::NewArchiveFile());
    }

    std::wstring Store(const Bytes& bytes, const std::string& name = "c.qbox") {
        return utility::FromUtf8(m_dir.Write(name, bytes));
    }
    // Runs op on m_file through VRAX::CallObject and returns the status code it reports; direct
    // calls on m_file in these tests bypass it.
    std::uint32_t Call(const Op& op) {
        return VRAX::CallObject(m_file.Get(), [&] { op(*m_file.Get()); });
    }
    std::uint32_t Open(const std::wstring& path) {
        return Call([&](IArchiveFile& f) { f.Open(path.c_str()); });
    }
    // The last error's message of the archive file.
    std::wstring LastMessage() {
        utility::CObjectRelease<VRAX::IError*> error(m_file->GetLastError());
        return error ? error->GetMessage() : L"<none>";
    }

    CTempDir m_dir;
    utility::CObjectRelease<IArchiveFile*> m_file;
};

// A block whose stored length can be given apart from its payload, to write a length that does not
// match, such as 5 below.
CWriterBlock RawBlock(std::uint16_t type, Bytes payload, std::optional<std::uint32_t> length = {}) {
    CWriterBlock block = Block(type, std::move(payload));
    block.length = length;
    return block;
}

// A key block head with only these four fields set; mode defaults to 2 unless a case passes
// another.
OVFile::CEncodeInfoData HeadOf(std::uint32_t algorithm, std::uint32_t keyLength,
                               std::uint32_t blockSize, std::uint32_t mode = 2) {
    OVFile::CEncodeInfoData head;
    head.algorithm = algorithm;
    head.keyLength = keyLength;
    head.blockSize = blockSize;
    head.mode = mode;
    return head;
}

// The 16-byte signature followed by a 32-bit version, with nothing after it; headerThen appends
// hand-made bytes to it.
Bytes Header(std::uint32_t version) {
    Bytes out{'O', 'r', 'v', 'e', 'k', ' ', 'Q', 'u', 'e', 'l', 'b', 'o', 'x', ' ', ' ', ' '};
    PutU32(out, version);
    return out;
}

} // namespace

TEST_F(ArchiveFileTest, ValidContainerAnswersEveryQuestion) {
    CContainerWriter writer = PasswordContainer();
    writer.information = L"中身の説明";
    writer.keyBlocks.push_back(std::make_shared<CRawKeyBlockWriter>(
        OVFile::OVFILE_BLOCK_MULTI_AUTH_KEY, MultiAuthMethodBytes(3)));
    const std::wstring path = Store(writer.Build());

    ASSERT_EQ(Open(path), VRAXV3_OK);
    EXPECT_EQ(Call(kCheckVersion), VRAXV3_OK);
    EXPECT_EQ(Call(kHasPassword), VRAXV3_OK);
    EXPECT_EQ(Call([](IArchiveFile& f) { f.HasMultiAuthKey(); }), VRAXV3_OK);
    // Each missing kind of key has its own code, and every failure leaves the container's path as
    // the last error's message.
    const std::pair<Op, std::uint32_t> missing[] = {
        {[](IArchiveFile& f) { f.HasPasswordLessKey(); }, VRAXV3_E_NO_PASSWORDLESS},
        {[](IArchiveFile& f) { f.HasPublicKey(); }, VRAXV3_E_NO_PUBLICKEY},
        {[](IArchiveFile& f) { f.HasFileHashKey(); }, VRAXV3_E_NO_FILEHASH},
    };
    for (const auto& [op, code] : missing) {
        EXPECT_EQ(Call(op), code);
        EXPECT_EQ(LastMessage(), path);
    }
    std::wstring text;
    m_file->GetInformation(text);
    EXPECT_EQ(text, L"中身の説明");

    // The unlocked state ends with ClearKey and with Close.
    CTestPasswordDecoder decoder(L"secret");
    // Unlocking with the right password yields the same content key the writer used to build the
    // container.
    m_file->Unlock(OVFile::OVFILE_BLOCK_PASSWORD_KEY, decoder);
    EXPECT_EQ(m_file->GetContentKey(), writer.UsedContentKey());
    m_file->ClearKey();
    EXPECT_FALSE(m_file->IsUnlocked());
    // Close drops the reader, after which questions about key blocks fail with the plain failure
    // code.
    m_file->Close();
    EXPECT_EQ(m_file->GetReader(), nullptr);
    EXPECT_EQ(Call(kHasPassword), VRAXV3_E_FAIL);
}

TEST_F(ArchiveFileTest, DamagedContainersGiveTheirErrors) {
    struct Case {
        const char* what;
        std::function<Bytes()> bytes;
        std::uint32_t open; // status of Open
        Op op;              // then this operation
        std::uint32_t status;
    };
    // Returns a factory, not bytes: each case's container is built when the loop asks for it,
    // starting from a fresh password container.
    auto built = [](std::function<void(CContainerWriter&)> edit) {
        return [edit] {
            CContainerWriter writer = PasswordContainer();
            edit(writer);
            return writer.Build();
        };
    };
    auto withIndex = [&](std::function<void(std::vector<CWriterBlock>&)> edit) {
        return built([edit](CContainerWriter& w) { w.editIndex = edit; });
    };
    // keysOnly replaces every key block; raw makes a key block of the given type and head with 16
    // bytes of 1.
    auto keysOnly = [&](std::vector<std::shared_ptr<IKeyBlockWriter>> keys) {
        return built([keys](CContainerWriter& w) { w.keyBlocks = keys; });
    };
    auto raw = [](std::uint16_t type, const OVFile::CEncodeInfoData& head) {
        return std::make_shared<CRawKeyBlockWriter>(type, head, Bytes(16, 1));
    };
    auto headerThen = [](std::uint32_t version, Bytes rest) {
        return [version, rest] {
            Bytes out = Header(version);
            Append(out, rest);
            return out;
        };
    };
    // Six bytes after the header: a 32-bit length of 0xFFFFFFF0 and a block type, a length far
    // beyond the few bytes the file holds.
    Bytes bigLength;
    PutU32(bigLength, 0xFFFFFFF0u);
    PutU16(bigLength, OVFile::OVFILE_BLOCK_INFORMATION);

    const Case cases[] = {
        {"empty file", [] { return Bytes{}; }, VRAXV3_E_NOT_ARCHIVE, nullptr, 0},
        {"short other file",
         [] {
             // Too short to hold a signature and not beginning like one, so it is not a container
             // at all.
             return Bytes{'M', 'Z', 0};
         },
         VRAXV3_E_NOT_ARCHIVE, nullptr, 0},
        {"short signature prefix",
         [] {
             // Three bytes that begin like the signature count as a broken container, unlike the
             // other short file above.
             return Bytes{'O', 'r', 'v'};
         },
         VRAXV3_E_BROKEN_FILE, nullptr, 0},
        {"wrong signature", built([](CContainerWriter& w) { w.signature = "Orvek Quelbox 2 "; }),
         VRAXV3_E_NOT_ARCHIVE, nullptr, 0},
        {"header only", headerThen(2, {}), VRAXV3_OK, kCheckVersion, VRAXV3_E_BROKEN_FILE},
        {"version 1, broken index", headerThen(1, {1, 2}), VRAXV3_OK, kCheckVersion,
         VRAXV3_E_VERSION},
        {"version 3", built([](CContainerWriter& w) { w.version = 3; }), VRAXV3_OK, kCheckVersion,
         VRAXV3_E_VERSION},
        {"block length below 6", withIndex([](auto& index) {
             // A stored length of 5 is below 6, the size of a 4-byte length and 2-byte type alone.
             index.insert(index.begin(), RawBlock(OVFile::OVFILE_BLOCK_INFORMATION, {}, 5));
         }),
         VRAXV3_OK, kHasPassword, VRAXV3_E_BROKEN_FILE},
        {"huge block length in a tiny file", headerThen(2, bigLength), VRAXV3_OK, kHasPassword,
         VRAXV3_E_BROKEN_FILE},
        {"no end block", withIndex([](auto& index) { index.pop_back(); }), VRAXV3_OK, kHasPassword,
         VRAXV3_E_BROKEN_FILE},
        {"no key block at all", keysOnly({}), VRAXV3_OK, kCheckVersion, VRAXV3_E_ENCODE_INFO},
        {"only multi-authentication blocks",
         keysOnly({std::make_shared<CRawKeyBlockWriter>(OVFile::OVFILE_BLOCK_MULTI_AUTH_KEY,
                                                        MultiAuthMethodBytes(3))}),
         VRAXV3_OK, kCheckVersion, VRAXV3_E_ENCODE_INFO},
        {"AES-192 first", keysOnly({raw(16, HeadOf(2, 24, 16)), raw(16, HeadOf(2, 16, 16))}),
         VRAXV3_OK, kCheckVersion, VRAXV3_E_ENCODE_INFO},
        {"ECB", keysOnly({raw(22, HeadOf(6, 32, 16, 1))}), VRAXV3_OK, kCheckVersion,
         VRAXV3_E_ENCODE_INFO},
        {"Blowfish with block 16", keysOnly({raw(23, HeadOf(4, 16, 16))}), VRAXV3_OK, kCheckVersion,
         VRAXV3_E_ENCODE_INFO},
        {"unknown cipher", keysOnly({raw(21, HeadOf(3, 16, 16))}), VRAXV3_OK, kCheckVersion,
         VRAXV3_E_ENCODE_INFO},
        {"key head of 16 bytes", withIndex([](auto& index) {
             // A password key block with a 16-byte payload, too short to be read as a head, fails
             // the version check as broken.
             index.insert(index.begin(), RawBlock(OVFile::OVFILE_BLOCK_PASSWORD_KEY, Bytes(16)));
         }),
         VRAXV3_OK, kCheckVersion, VRAXV3_E_BROKEN_FILE},
        {"odd information", withIndex([](auto& index) {
             // Information text is UTF-16, as Utf16 writes it below; a single byte cannot be such
             // text, so reading it reports a broken file.
             index.insert(index.begin(), RawBlock(OVFile::OVFILE_BLOCK_INFORMATION, Bytes(1, 'a')));
         }),
         VRAXV3_OK, kInformation, VRAXV3_E_BROKEN_FILE},
    };
    // A failing Open stops the case before its op, so the cases with a null op never call it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring path = Store(c.bytes());
        ASSERT_EQ(Open(path), c.open);
        if (c.open != VRAXV3_OK) {
            EXPECT_EQ(m_file->GetReader(), nullptr); // a failed Open leaves it closed
            continue;
        }
        EXPECT_EQ(Call(c.op), c.status);
    }
}

TEST_F(ArchiveFileTest, AcceptedContentCiphersPassTheVersionCheck) {
    // Each pair is an algorithm number and key length the version check accepts.
    const std::pair<std::uint32_t, std::uint32_t> ciphers[] = {{2, 16}, {2, 32}, {4, 16}, {4, 32},
                                                               {4, 56}, {6, 16}, {6, 32}};
    for (const auto& [algorithm, keyLength] : ciphers) {
        // Traced as one number, e.g. algorithm 4 with key length 56 shows as 456.
        SCOPED_TRACE(algorithm * 100 + keyLength);
        CContainerWriter writer = PasswordContainer();
        writer.algorithm = algorithm;
        writer.keyLength = keyLength;
        // A multi-authentication block of another cipher first is not looked at.
        writer.keyBlocks.insert(writer.keyBlocks.begin(), std::make_shared<CRawKeyBlockWriter>(
                                                              OVFile::OVFILE_BLOCK_MULTI_AUTH_KEY,
                                                              HeadOf(9, 1, 1), Bytes(8)));
        // A multi-authentication block of an unknown cipher placed first does not fail the check,
        // unlike a container with only such blocks, which reports VRAXV3_E_ENCODE_INFO.
        ASSERT_EQ(Open(Store(writer.Build())), VRAXV3_OK);
        EXPECT_EQ(Call(kCheckVersion), VRAXV3_OK);
    }
}

TEST_F(ArchiveFileTest, InformationTextCases) {
    struct Case {
        const char* what;
        std::vector<CWriterBlock> blocks;
        std::wstring text;
    };
    const Case cases[] = {
        {"none", {}, L""},
        {"empty block", {Block(OVFile::OVFILE_BLOCK_INFORMATION)}, L""},
        {"first of two",
         {Block(OVFile::OVFILE_BLOCK_INFORMATION, Utf16(L"一")),
          Block(OVFile::OVFILE_BLOCK_INFORMATION, Utf16(L"二"))},
         L"一"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CContainerWriter writer = PasswordContainer();
        writer.editIndex = [&c](std::vector<CWriterBlock>& index) {
            index.insert(index.begin(), c.blocks.begin(), c.blocks.end());
        };
        ASSERT_EQ(Open(Store(writer.Build())), VRAXV3_OK);
        // Preset so the cases show GetInformation replaces the text even when there is no
        // information block.
        std::wstring text = L"stale";
        m_file->GetInformation(text);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(ArchiveFileTest, MultiAuthKindsAreMaskedAndDistinct) {
    CContainerWriter writer = PasswordContainer();
    // The expected result {0x3, 0x9} shows masking and removal of repeats: 0x13 loses its extra
    // bit and repeats 0x3, the last 0x3 is a repeat, and order of first appearance is kept.
    for (std::uint32_t flags : {0x3u, 0x13u, 0x9u, 0x3u}) {
        writer.keyBlocks.push_back(std::make_shared<CRawKeyBlockWriter>(
            OVFile::OVFILE_BLOCK_MULTI_AUTH_KEY, MultiAuthMethodBytes(flags)));
    }
    // Too short to hold flags: yields nothing.
    writer.keyBlocks.push_back(
        std::make_shared<CRawKeyBlockWriter>(OVFile::OVFILE_BLOCK_MULTI_AUTH_KEY, Bytes(2)));
    ASSERT_EQ(Open(Store(writer.Build())), VRAXV3_OK);
    // Preset with 99 so the result shows the vector is replaced, not appended to.
    std::vector<std::uint32_t> kinds{99};
    m_file->GetMultiAuthKinds(kinds);
    EXPECT_EQ(kinds, (std::vector<std::uint32_t>{0x3, 0x9}));

    // A container with no multi-authentication block answers with its own code and names its path.
    const std::wstring plain = Store(PasswordContainer().Build(), "plain.qbox");
    ASSERT_EQ(Open(plain), VRAXV3_OK);
    EXPECT_EQ(Call([&](IArchiveFile& f) { f.GetMultiAuthKinds(kinds); }), VRAXV3_E_NO_MULTIAUTH);
    EXPECT_EQ(LastMessage(), plain);
}

TEST_F(ArchiveFileTest, OpenFailuresNameThePath) {
    const std::wstring missing = utility::FromUtf8(m_dir.Path() + "/none.qbox");
    // A file that is not there and a folder both fail as system errors, the first with its path as
    // the message.
    EXPECT_EQ(Open(missing), VRAXV3_E_WIN32);
    EXPECT_EQ(LastMessage(), missing);
    EXPECT_EQ(Open(utility::FromUtf8(m_dir.Path())), VRAXV3_E_WIN32);
    EXPECT_EQ(Call([](IArchiveFile& f) { f.Open(nullptr); }), VRAXV3_E_INVALID_ARG);

    const std::wstring other = Store(Bytes(64, 'x'));
    EXPECT_EQ(Open(other), VRAXV3_E_NOT_ARCHIVE);
    EXPECT_EQ(LastMessage(), other);
    EXPECT_EQ(Open(Store(PasswordContainer().Build())), VRAXV3_OK);
    EXPECT_EQ(LastMessage(), L"<none>"); // success clears the last error
}

TEST_F(ArchiveFileTest, EmbeddedContainerIsReadThroughItsRange) {
    const Bytes container = PasswordContainer().Build();
    // The container sits at offset 300 inside 0xEE padding with 50 more bytes after it, so only
    // the range set below reaches it.
    Bytes outer(300, 0xEE);
    Append(outer, container);
    outer.resize(outer.size() + 50, 0xEE);
    const std::wstring path = Store(outer);

    m_file->SetRange(300, container.size());
    ASSERT_EQ(Open(path), VRAXV3_OK);
    EXPECT_EQ(Call(kCheckVersion), VRAXV3_OK);
    CTestPasswordDecoder decoder(L"secret");
    m_file->Unlock(OVFile::OVFILE_BLOCK_PASSWORD_KEY, decoder);
    std::uint16_t type = 0;
    OVFile::CFileArchiveBlockData data;
    m_file->ReadArchiveBlock(type, data);
    EXPECT_EQ(type, OVFile::OVFILE_BLOCK_ARCHIVE_ENC);

    // Starting at 300 with the whole outer length would end 300 bytes past the end of the file,
    // which Open reports as broken.
    m_file->SetRange(300, outer.size()); // reaches past the end of the file
    EXPECT_EQ(Open(path), VRAXV3_E_BROKEN_FILE);
    // This range no longer points at the embedded container, and Open answers that the file is not
    // a container.
    m_file->SetRange(0, 0);
    EXPECT_EQ(Open(path), VRAXV3_E_NOT_ARCHIVE);
}

namespace {

// A decoder that answers from a script, one entry per attempt: 0 wrong, 1 right, 2 throws.
class CScriptDecoder : public OVFile::CEncodeInfoDataDecoder {
public:
    // Each call takes the next script entry: 0 refuses, 1 accepts and hands out m_key, 2 throws a
    // format exception.
    CScriptDecoder(std::vector<int> script, Bytes key) : m_script(std::move(script)), m_key(key) {}
    bool Decode(const OVFile::CEncodeInfoData& data, Bytes& contentKey) override {
        heads.push_back(data.methodBytes);
        // heads records every head it was given, so its size is the number of attempts; a call
        // beyond the end of the script makes at() throw.
        const int step = m_script.at(heads.size() - 1);
        if (step == 2) {
            // Shows that an exception from one block's decoding only fails that attempt and the
            // next block is still tried.
            OVFile::ThrowException(OVFile::OVFILE_E_FORMAT);
        }
        if (step == 1) {
            contentKey = m_key;
        }
        return step == 1;
    }
    std::vector<Bytes> heads;

private:
    std::vector<int> m_script;
    Bytes m_key;
};

} // namespace

TEST_F(ArchiveFileTest, UnlockTriesEachBlockOfTheTypeInOrder) {
    CContainerWriter writer;
    // The blocks end up as file-hash 1, password, file-hash 2, file-hash 3; unlocking by file hash
    // must skip the password block.
    for (std::uint8_t tag : {1, 2, 3}) {
        writer.keyBlocks.push_back(std::make_shared<CRawKeyBlockWriter>(
            OVFile::OVFILE_BLOCK_FILE_HASH_KEY, Bytes(16, tag)));
    }
    writer.keyBlocks.insert(writer.keyBlocks.begin() + 1,
                            std::make_shared<CPasswordKeyBlockWriter>(L"pw"));
    const std::wstring path = Store(writer.Build());
    ASSERT_EQ(Open(path), VRAXV3_OK);

    struct Case {
        std::vector<int> script;
        std::uint32_t status;
        std::size_t tried;
    };
    // {0, 2, 1} succeeds on the third file-hash block after a refusal and a throw, {1} stops after
    // one, and {0, 0, 0} tries all three and fails.
    const Case cases[] = {
        {{0, 2, 1}, VRAXV3_OK, 3},     // a throwing attempt is only a failed attempt
        {{1}, VRAXV3_OK, 1},           // the first success ends it
        {{0, 0, 0}, VRAXV3_E_AUTH, 3}, // none: the answer no, with the path
    };
    for (const auto& c : cases) {
        // A fresh decoder per case, so heads counts only this case's attempts.
        CScriptDecoder decoder(c.script, Bytes(16, 0x77));
        EXPECT_EQ(
            Call([&](IArchiveFile& f) { f.Unlock(OVFile::OVFILE_BLOCK_FILE_HASH_KEY, decoder); }),
            c.status);
        ASSERT_EQ(decoder.heads.size(), c.tried);
        // Every case starts with the first file-hash block, the one with tag 1, whatever came
        // before it in the container.
        EXPECT_EQ(decoder.heads[0], Bytes(16, 1));
        EXPECT_EQ(m_file->IsUnlocked(), c.status == VRAXV3_OK);
    }
    // After the last case, a failed unlock leaves the container's path as the message.
    EXPECT_EQ(LastMessage(), path);

    // Two password blocks where only the second knows the password; a decoy never unlocks.
    CContainerWriter two = PasswordContainer(L"other");
    // The decoy sits between a block for another password and the block for "secret", and never
    // yields the key.
    two.keyBlocks.push_back(std::make_shared<CDecoyPasswordKeyBlockWriter>());
    two.keyBlocks.push_back(std::make_shared<CPasswordKeyBlockWriter>(L"secret"));
    ASSERT_EQ(Open(Store(two.Build())), VRAXV3_OK);
    CTestPasswordDecoder right(L"secret");
    m_file->Unlock(OVFile::OVFILE_BLOCK_PASSWORD_KEY, right);
    EXPECT_EQ(m_file->GetContentKey(), two.UsedContentKey());
    // A password differing only in letter case fails, and the failure leaves the file locked
    // though the earlier Unlock succeeded.
    CTestPasswordDecoder wrong(L"Secret");
    EXPECT_EQ(Call([&](IArchiveFile& f) { f.Unlock(OVFile::OVFILE_BLOCK_PASSWORD_KEY, wrong); }),
              VRAXV3_E_AUTH);
    EXPECT_FALSE(m_file->IsUnlocked());

    // A damaged head ends the procedure as a damaged container.
    CContainerWriter damaged;
    damaged.editIndex = [](std::vector<CWriterBlock>& index) {
        // A 10-byte password block head first makes Unlock report a broken container instead of
        // going on to authentication.
        index.insert(index.begin(), Block(OVFile::OVFILE_BLOCK_PASSWORD_KEY, Bytes(10)));
    };
    ASSERT_EQ(Open(Store(damaged.Build())), VRAXV3_OK);
    EXPECT_EQ(Call([&](IArchiveFile& f) { f.Unlock(OVFile::OVFILE_BLOCK_PASSWORD_KEY, right); }),
              VRAXV3_E_BROKEN_FILE);
}

TEST(ArchiveFileIdentity, AnswersItsOwnTheInterfacesAndTheBaseIdentities) {
    VRAX::CArchiveFileImpl file;
    // Each accepted name includes its double quotes.
    for (const char* name : {"\"{02614107-E08D-40BC-9AB3-2DAC9BA24E84}\"",
                             "\"{975BEC8A-BE3C-4AB0-9C0F-20ABCDFE4FD3}\"",
                             "\"{CF84C9D4-A05D-453B-878B-F50968C622DE}\"",
                             "\"{018FFE44-2BED-4747-A34C-8DB4924E6622}\""}) {
        EXPECT_TRUE(file.IsName(name)) << name;
    }
    // The same identity without quotes is refused, and so is one this object does not answer to.
    EXPECT_FALSE(file.IsName("{02614107-E08D-40BC-9AB3-2DAC9BA24E84}"));
    EXPECT_FALSE(file.IsName("\"{599BEEAF-3D18-443E-8F64-BE56EFD2857A}\""));
}
