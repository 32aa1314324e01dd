#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/crypto/keyblock/CEncodeInfoData.h"
#include "tests/support/CKeyBlockWriter.h"
#include "tests/support/TestBytes.h"

namespace tivorn::test {

// One framed block as the writer emits it. length overrides the framed length (for damaged
// containers); otherwise it is 6 + the payload size.
struct CWriterBlock {
    std::uint16_t type = 0;
    Bytes payload;
    std::optional<std::uint32_t> length;
    bool archiveEntry = false; // the writer fills in the encrypted archive block entry
};

inline CWriterBlock Block(std::uint16_t type, Bytes payload = {}) {
    CWriterBlock block;
    block.type = type;
    block.payload = std::move(payload);
    return block;
}

// One item to lock: a file with content, or a folder.
struct CWriterItem {
    std::wstring name;
    std::uint64_t fileId = 0; // 0: the next free number in item order
    std::uint64_t parentId = 0;
    bool folder = false;
    Bytes content;
    Bytes stored; // compressed containers: the body as stored when not empty, else content deflated
    std::uint32_t attributes = 0x20; // the full attribute word; the general block masks it
    // DOS date/time pairs: creation, last access, last write.
    std::uint16_t dos[6] = {0x5A8C, 0x6000, 0x5A8C, 0x6000, 0x5A8C, 0x6000};
    // Windows file times: creation, last access, last write.
    std::uint64_t fileTimes[3] = {133500000000000000ull, 133500000000000000ull,
                                  133500000000000000ull};
    bool windowsBlock = true;
    std::vector<CWriterBlock> extraBlocks; // placed before the end block
};

// One file record: its blocks, and optionally a damaged record length.
struct CWriterRecord {
    std::vector<CWriterBlock> blocks;
    std::optional<std::uint32_t> length;
    std::size_t item = 0; // which item the record describes (its body offset is patched in)
};

// Builds a container in the layout and order of the full edition's writer: header, index
// (information, key blocks in list order, archive block entry, end block), the encrypted
// attribute part and the encrypted bodies. The hooks let a test damage any stage.
class CContainerWriter {
public:
    // Content cipher: algorithm 2 AES, 4 Blowfish, 6 Camellia with key length in bytes.
    std::uint32_t algorithm = 2;
    std::uint32_t keyLength = 16;
    bool compress = false; // archive type 20 with zlib bodies, else type 18
    std::wstring information;
    std::vector<std::shared_ptr<IKeyBlockWriter>> keyBlocks;
    std::vector<CWriterItem> items;
    Bytes contentKey; // empty: random

    // Signature and version of the header.
    std::string signature = "Orvek Quelbox   ";
    std::uint32_t version = 2;

    // Damage hooks, called in this order.
    std::function<void(std::vector<CWriterRecord>&)> editRecords;
    std::function<void(std::vector<CWriterBlock>&)> editIndex;
    std::function<void(Bytes&)> editArchiveEntry; // the plain entry, before encryption
    std::function<void(Bytes&)> editBytes;        // the finished container

    // The content cipher head (block size from the algorithm, CBC).
    VRAXLibV3::OVFile::CEncodeInfoData Head() const;
    Bytes Build();

    // After Build: the content key used and the plain attribute part.
    const Bytes& UsedContentKey() const { return m_contentKey; }
    const Bytes& AttributePart() const { return m_attributes; }

private:
    Bytes m_contentKey;
    Bytes m_attributes;
};

// Serialises blocks / records in the container's framing.
Bytes FrameBlock(const CWriterBlock& block);
Bytes FrameRecord(const CWriterRecord& record);
// Encrypts in place with the content cipher in CBC (zero-padded to the block size first).
void EncryptContent(const VRAXLibV3::OVFile::CEncodeInfoData& head, const Bytes& key, Bytes& data,
                    const Bytes& iv = {});

// A password-locked container with a folder and a few files, for tests that need any valid
// container.
CContainerWriter PasswordContainer(const std::wstring& password = L"secret");

} // namespace tivorn::test
