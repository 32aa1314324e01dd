#include "tests/support/CContainerWriter.h"

#include <openssl/rand.h>
#include <stdexcept>
#include <zlib.h>

#include "library/container/format/OVFileBlockType.h"
#include "library/crypto/endecrypt/CEnDecrypt.h"

using namespace VRAXLibV3;

namespace tivorn::test {

namespace {

Bytes Compress(const Bytes& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        throw std::runtime_error("zlib failed");
    }
    out.resize(size);
    return out;
}

Bytes GeneralPayload(const CWriterItem& item, std::uint64_t fileId) {
    Bytes p;
    PutU64(p, fileId);
    PutU64(p, item.parentId);
    PutU64(p, 0); // body offset, patched once the layout is known
    const Bytes name = Utf16(item.name);
    PutU32(p, static_cast<std::uint32_t>(name.size()));
    Append(p, name);
    PutU64(p, item.folder ? 0 : item.content.size());
    for (std::uint16_t v : item.dos) {
        PutU16(p, v);
    }
    PutU32(p, item.attributes & 0x37);
    PutU32(p, 0);
    return p;
}

Bytes WindowsPayload(const CWriterItem& item) {
    Bytes p;
    PutU32(p, item.attributes);
    for (std::uint64_t t : item.fileTimes) {
        PutU64(p, t);
    }
    const std::uint64_t size = item.folder ? 0 : item.content.size();
    PutU32(p, static_cast<std::uint32_t>(size >> 32));
    PutU32(p, static_cast<std::uint32_t>(size));
    return p;
}

} // namespace

Bytes FrameBlock(const CWriterBlock& block) {
    Bytes out;
    PutU32(out, block.length.value_or(static_cast<std::uint32_t>(6 + block.payload.size())));
    PutU16(out, block.type);
    Append(out, block.payload);
    return out;
}

Bytes FrameRecord(const CWriterRecord& record) {
    Bytes blocks;
    for (const auto& block : record.blocks) {
        Append(blocks, FrameBlock(block));
    }
    Bytes out;
    PutU32(out, record.length.value_or(static_cast<std::uint32_t>(4 + blocks.size())));
    Append(out, blocks);
    return out;
}

void EncryptContent(const OVFile::CEncodeInfoData& head, const Bytes& key, Bytes& data,
                    const Bytes& iv) {
    data.resize(RoundUp(data.size(), head.blockSize), 0);
    if (data.empty()) {
        return;
    }
    CEnDecrypt cipher;
    CEnDecrypt::Create(head.algorithm, ENDECRYPT_MODE_CBC, cipher);
    cipher.SetKey(key.data(), head.keyLength, head.blockSize);
    cipher.SetIV(iv.empty() ? nullptr : iv.data(), static_cast<std::uint32_t>(iv.size()));
    cipher.Encrypt(data.data(), data.data(), static_cast<std::int64_t>(data.size()));
}

OVFile::CEncodeInfoData CContainerWriter::Head() const {
    OVFile::CEncodeInfoData head;
    head.algorithm = algorithm;
    head.keyLength = keyLength;
    head.blockSize = algorithm == ENDECRYPT_ALG_BLOWFISH ? 8 : 16;
    head.mode = ENDECRYPT_MODE_CBC;
    return head;
}

Bytes CContainerWriter::Build() {
    const OVFile::CEncodeInfoData head = Head();
    const std::uint32_t bs = head.blockSize;
    m_contentKey = contentKey;
    if (m_contentKey.empty()) {
        m_contentKey.resize(keyLength);
        if (RAND_bytes(m_contentKey.data(), static_cast<int>(keyLength)) != 1) {
            throw std::runtime_error("no random bytes");
        }
    }

    // Identifiers, bodies and records.
    std::vector<std::uint64_t> ids;
    std::uint64_t next = 1;
    for (const auto& item : items) {
        ids.push_back(item.fileId != 0 ? item.fileId : next);
        next = ids.back() + 1;
    }
    std::vector<Bytes> bodies;
    std::vector<CWriterRecord> records;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        Bytes body = item.folder ? Bytes{} : item.content;
        if (compress && !item.folder && !item.stored.empty()) {
            body = item.stored;
        } else if (compress && !item.content.empty()) {
            body = Compress(item.content);
        }
        CWriterRecord record;
        record.item = i;
        record.blocks.push_back(Block(OVFile::OVFILE_ATTR_GENERAL, GeneralPayload(item, ids[i])));
        if (item.windowsBlock) {
            record.blocks.push_back(Block(OVFile::OVFILE_ATTR_WIN, WindowsPayload(item)));
        }
        if (compress) {
            Bytes stored;
            PutU64(stored, body.size());
            record.blocks.push_back(Block(OVFile::OVFILE_ATTR_COMPRESS, stored));
        }
        for (const auto& extra : item.extraBlocks) {
            record.blocks.push_back(extra);
        }
        record.blocks.push_back(Block(OVFile::OVFILE_BLOCK_END));
        records.push_back(std::move(record));
        bodies.push_back(std::move(body));
    }
    if (editRecords) {
        editRecords(records);
    }
    auto attributeBytes = [&records] {
        Bytes out;
        for (const auto& record : records) {
            Append(out, FrameRecord(record));
        }
        return out;
    };
    const std::uint64_t attributeSize = attributeBytes().size();

    // Index.
    std::vector<CWriterBlock> index;
    if (!information.empty()) {
        index.push_back(Block(OVFile::OVFILE_BLOCK_INFORMATION, Utf16(information)));
    }
    for (const auto& writer : keyBlocks) {
        auto block = writer->Write(head, m_contentKey);
        index.push_back(Block(block.type, std::move(block.payload)));
    }
    const auto entrySize = static_cast<std::size_t>(RoundUp(40, bs));
    index.push_back({static_cast<std::uint16_t>(compress ? OVFile::OVFILE_BLOCK_ARCHIVE_ENC_COMPRESS
                                                         : OVFile::OVFILE_BLOCK_ARCHIVE_ENC),
                     Bytes(entrySize), std::nullopt, true});
    index.push_back(Block(OVFile::OVFILE_BLOCK_END));
    if (editIndex) {
        editIndex(index);
    }
    std::uint64_t indexSize = 0;
    for (const auto& block : index) {
        indexSize += 6 + block.payload.size();
    }
    const std::uint64_t dataOffset = 20 + indexSize;

    // Body positions, then the attribute part with them.
    std::uint64_t at = dataOffset + RoundUp(attributeSize, bs);
    std::vector<std::uint64_t> offsets;
    for (const auto& body : bodies) {
        offsets.push_back(at);
        at += RoundUp(body.size(), bs);
    }
    for (auto& record : records) {
        for (auto& block : record.blocks) {
            if (block.type == OVFile::OVFILE_ATTR_GENERAL && block.payload.size() >= 24 &&
                record.item < offsets.size()) {
                SetU64(block.payload, 16, offsets[record.item]);
                break;
            }
        }
    }
    m_attributes = attributeBytes();
    Bytes region = m_attributes;
    EncryptContent(head, m_contentKey, region);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        Bytes iv;
        PutU64(iv, ids[i]);
        EncryptContent(head, m_contentKey, bodies[i], iv);
        Append(region, bodies[i]);
    }

    // Archive block entry.
    Bytes entry;
    PutU64(entry, dataOffset);
    PutU64(entry, region.size());
    PutU64(entry, attributeSize);
    Append(entry, Md5(entry));
    entry.resize(entrySize, 0);
    if (editArchiveEntry) {
        editArchiveEntry(entry);
    }
    EncryptContent(head, m_contentKey, entry);
    for (auto& block : index) {
        if (block.archiveEntry) {
            block.payload = entry;
        }
    }

    Bytes out(signature.begin(), signature.end());
    PutU32(out, version);
    for (const auto& block : index) {
        Append(out, FrameBlock(block));
    }
    Append(out, region);
    if (editBytes) {
        editBytes(out);
    }
    return out;
}

CContainerWriter PasswordContainer(const std::wstring& password) {
    CContainerWriter writer;
    writer.keyBlocks.push_back(std::make_shared<CPasswordKeyBlockWriter>(password));
    CWriterItem folder;
    folder.name = L"docs";
    folder.folder = true;
    folder.attributes = 0x10;
    writer.items.push_back(folder);
    CWriterItem a;
    a.name = L"a.txt";
    a.parentId = 1;
    a.content = Bytes{'h', 'e', 'l', 'l', 'o'};
    writer.items.push_back(a);
    CWriterItem b;
    b.name = L"b.bin";
    b.content = Bytes(100, 0x42);
    writer.items.push_back(b);
    return writer;
}

} // namespace tivorn::test
