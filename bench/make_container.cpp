// Writes a large benchmark container and the same files as a plain folder tree, streaming:
// memory stays at a few buffers whatever the total size. The content key is fixed (all 0x5A),
// the password block is for the password given. The cipher is AES-256 unless named
// (camellia: Camellia-256, blowfish: Blowfish-448). With compress, the zlib streams are also
// kept in OUT.qbox.zlib with their lengths, one a line, in OUT.qbox.zlib.sizes (the input of
// the inflate-alone reference).
//
// With "single" after the cipher, the container holds one file of TOTAL_MIB (and 16 folders).
//
//   make_container OUT.qbox PLAIN_DIR TOTAL_MIB compress(0|1) PASSWORD [aes|camellia|blowfish]
//                  [single]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <zlib.h>

#include "library/container/format/OVFileBlockType.h"
#include "library/container/read/CContentCipher.h"
#include "tests/support/CContainerWriter.h"
#include "tests/support/CKeyBlockWriter.h"

using namespace VRAXLibV3;
using namespace tivorn::test;

namespace {

constexpr std::size_t CHUNK = 1 << 20;

struct CItem {
    std::wstring name;
    std::string plainPath;
    std::uint64_t id = 0;
    std::uint64_t parent = 0;
    bool folder = false;
    std::uint64_t size = 0;
    std::uint64_t stored = 0;
    std::uint64_t seed = 0;
};

std::uint64_t Next(std::uint64_t& s) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
}

// Incompressible bytes, or text-like bytes that deflate to about a third.
void Fill(std::uint8_t* out, std::size_t n, std::uint64_t& state, bool text) {
    static const char* words[] = {"container ", "folder ", "extract ", "the ", "of ",    "file ",
                                  "time ",      "lock ",   "key ",     "and ", "data\n", "block "};
    std::size_t i = 0;
    if (!text) {
        for (; i + 8 <= n; i += 8) {
            const std::uint64_t v = Next(state);
            std::copy_n(reinterpret_cast<const std::uint8_t*>(&v), 8, out + i);
        }
        for (; i < n; ++i) {
            out[i] = static_cast<std::uint8_t>(Next(state));
        }
        return;
    }
    while (i < n) {
        const std::uint64_t r = Next(state);
        const char* w = words[r % 12];
        for (; *w != 0 && i < n; ++w) {
            out[i++] = static_cast<std::uint8_t>(*w);
        }
        if ((r >> 8) % 7 == 0 && i < n) {
            out[i++] = static_cast<std::uint8_t>('0' + (r >> 16) % 10);
        }
    }
}

// Streams one item's body: produce(buffer, n) fills the next n plain bytes.
class CBodyEncrypter {
public:
    CBodyEncrypter(const OVFile::CEncodeInfoData& head, const Bytes& key, std::uint64_t id,
                   std::ofstream& out)
        : m_out(out), m_bs(head.blockSize) {
        Bytes iv;
        PutU64(iv, id);
        m_cipher = std::make_unique<OVFile::CContentCipher>(head, key, iv.data(), 8);
    }
    void Put(std::uint8_t* data, std::size_t n, bool last) {
        std::size_t padded = last ? OVFile::RoundUp(n, m_bs) : n;
        std::fill(data + n, data + padded, 0);
        m_cipher->Encrypt(data, padded);
        m_out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(padded));
    }

private:
    std::ofstream& m_out;
    std::uint32_t m_bs;
    std::unique_ptr<OVFile::CContentCipher> m_cipher;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 6 || argc > 8) {
        std::fprintf(stderr, "usage: make_container OUT.qbox PLAIN_DIR TOTAL_MIB 0|1 PASSWORD "
                             "[aes|camellia|blowfish] [single]\n");
        return 2;
    }
    const std::string cipher = argc >= 7 ? argv[6] : "aes";
    const bool single = argc == 8 && std::string(argv[7]) == "single";
    const std::string outPath = argv[1];
    const std::filesystem::path plain = argv[2];
    const std::uint64_t total = std::strtoull(argv[3], nullptr, 10) << 20;
    const bool compress = std::atoi(argv[4]) != 0;
    const std::string password = argv[5];

    // Items: 16 folders; files of mixed sizes (many small, some medium, a few large).
    std::vector<CItem> items;
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (int f = 0; f < 16; ++f) {
        CItem folder;
        folder.folder = true;
        folder.name = L"folder" + std::to_wstring(f);
        folder.id = items.size() + 1;
        folder.plainPath = "folder" + std::to_string(f);
        items.push_back(folder);
    }
    std::uint64_t sum = 0;
    for (int n = 0; sum < total; ++n) {
        const std::uint64_t r = Next(state);
        std::uint64_t size;
        switch (r % 10) {
        case 0:
            size = (8 << 20) + r % (56 << 20); // 8-64 MiB
            break;
        case 1:
        case 2:
        case 3:
            size = (64 << 10) + r % (4 << 20); // 64 KiB-4 MiB
            break;
        default:
            size = 1 + r % (64 << 10); // up to 64 KiB
        }
        size = single ? total : std::min(size, total - sum);
        CItem file;
        file.size = size;
        file.parent = 1 + (r >> 32) % 16;
        file.name = L"file" + std::to_wstring(n) + L".dat";
        file.id = items.size() + 1;
        file.plainPath = items[file.parent - 1].plainPath + "/file" + std::to_string(n) + ".dat";
        file.seed = r | 1;
        items.push_back(file);
        sum += size;
    }

    // The plain tree (also the source of the bodies), and for type 20 the stored streams.
    std::filesystem::remove_all(plain);
    std::vector<std::uint8_t> buffer(CHUNK + 64), deflated(CHUNK + 64);
    const std::string spoolPath = outPath + ".zlib";
    std::ofstream spool;
    if (compress) {
        spool.open(spoolPath, std::ios::binary | std::ios::trunc);
    }
    for (auto& item : items) {
        const auto path = plain / item.plainPath;
        if (item.folder) {
            std::filesystem::create_directories(path);
            continue;
        }
        std::ofstream out(path, std::ios::binary);
        std::uint64_t s = item.seed;
        z_stream z{};
        if (compress) {
            deflateInit(&z, 1);
        }
        for (std::uint64_t left = item.size; left > 0 || compress;) {
            const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left, CHUNK));
            Fill(buffer.data(), n, s, compress);
            out.write(reinterpret_cast<const char*>(buffer.data()), static_cast<long>(n));
            left -= n;
            if (!compress) {
                continue;
            }
            z.next_in = buffer.data();
            z.avail_in = static_cast<uInt>(n);
            int result;
            do {
                z.next_out = deflated.data();
                z.avail_out = CHUNK;
                result = deflate(&z, left == 0 ? Z_FINISH : Z_NO_FLUSH);
                const std::size_t have = CHUNK - z.avail_out;
                spool.write(reinterpret_cast<const char*>(deflated.data()),
                            static_cast<long>(have));
                item.stored += have;
            } while (z.avail_out == 0 || (left == 0 && result != Z_STREAM_END));
            if (left == 0) {
                deflateEnd(&z);
                break;
            }
        }
    }
    if (compress) {
        spool.close();
    }

    // Head, key and records; body positions follow the padded attribute part.
    CContainerWriter head;
    head.algorithm = cipher == "camellia" ? 6 : cipher == "blowfish" ? 4 : 2;
    head.keyLength = cipher == "blowfish" ? 56 : 32;
    const OVFile::CEncodeInfoData info = head.Head();
    const Bytes key(head.keyLength, 0x5A);
    const std::uint32_t bs = info.blockSize;
    auto record = [&](const CItem& item, std::uint64_t bodyOffset) {
        Bytes g;
        PutU64(g, item.id);
        PutU64(g, item.parent);
        PutU64(g, bodyOffset);
        const Bytes name = Utf16(item.name);
        PutU32(g, static_cast<std::uint32_t>(name.size()));
        Append(g, name);
        PutU64(g, item.size);
        for (int i = 0; i < 3; ++i) {
            PutU16(g, 0x5A8C);
            PutU16(g, 0x6000);
        }
        PutU32(g, item.folder ? 0x10 : 0x20);
        PutU32(g, 0);
        CWriterRecord r;
        r.blocks.push_back(Block(OVFile::OVFILE_ATTR_GENERAL, g));
        if (compress) {
            Bytes c;
            PutU64(c, item.stored);
            r.blocks.push_back(Block(OVFile::OVFILE_ATTR_COMPRESS, c));
        }
        r.blocks.push_back(Block(OVFile::OVFILE_BLOCK_END));
        return FrameRecord(r);
    };
    std::uint64_t attributeSize = 0;
    for (const auto& item : items) {
        attributeSize += record(item, 0).size();
    }
    const auto keyBlock =
        CPasswordKeyBlockWriter(std::wstring(password.begin(), password.end())).Write(info, key);
    std::vector<CWriterBlock> index{Block(keyBlock.type, keyBlock.payload),
                                    Block(compress ? OVFile::OVFILE_BLOCK_ARCHIVE_ENC_COMPRESS
                                                   : OVFile::OVFILE_BLOCK_ARCHIVE_ENC,
                                          Bytes(48)),
                                    Block(OVFile::OVFILE_BLOCK_END)};
    std::uint64_t dataOffset = 20;
    for (const auto& b : index) {
        dataOffset += 6 + b.payload.size();
    }
    Bytes attributes;
    std::uint64_t at = dataOffset + OVFile::RoundUp(attributeSize, bs);
    for (const auto& item : items) {
        Append(attributes, record(item, at));
        const std::uint64_t body = compress ? item.stored : item.size;
        at += item.folder ? 0 : OVFile::RoundUp(body, bs);
    }
    Bytes entry;
    PutU64(entry, dataOffset);
    PutU64(entry, at - dataOffset);
    PutU64(entry, attributeSize);
    Append(entry, Md5(entry));
    entry.resize(48, 0);
    EncryptContent(info, key, entry);
    index[1].payload = entry;
    EncryptContent(info, key, attributes);

    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    Bytes headBytes{'O', 'r', 'v', 'e', 'k', ' ', 'Q', 'u', 'e', 'l', 'b', 'o', 'x', ' ', ' ', ' '};
    PutU32(headBytes, 2);
    for (const auto& b : index) {
        Append(headBytes, FrameBlock(b));
    }
    Append(headBytes, attributes);
    out.write(reinterpret_cast<const char*>(headBytes.data()), static_cast<long>(headBytes.size()));
    std::ifstream source;
    if (compress) {
        source.open(spoolPath, std::ios::binary);
    }
    for (const auto& item : items) {
        if (item.folder) {
            continue;
        }
        std::ifstream plainFile;
        if (!compress) {
            plainFile.open(plain / item.plainPath, std::ios::binary);
        }
        std::ifstream& in = compress ? source : plainFile;
        CBodyEncrypter body(info, key, item.id, out);
        for (std::uint64_t left = compress ? item.stored : item.size; left > 0;) {
            const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left, CHUNK));
            in.read(reinterpret_cast<char*>(buffer.data()), static_cast<long>(n));
            left -= n;
            body.Put(buffer.data(), n, left == 0);
        }
    }
    if (compress) {
        std::ofstream sizes(spoolPath + ".sizes", std::ios::trunc);
        for (const auto& item : items) {
            if (!item.folder) {
                sizes << item.stored << '\n';
            }
        }
    }
    std::printf("%zu items, %llu bytes of content\n", items.size(),
                static_cast<unsigned long long>(sum));
    return out.good() ? 0 : 1;
}
