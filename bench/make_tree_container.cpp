// Writes a benchmark container of many items in a given shape, password-locked:
//
//   make_tree_container OUT.qbox chain|flat|files|small|spread|chains COUNT [PASSWORD [COMPRESS]]
//
// chain: COUNT folders each inside the previous one; flat: COUNT folders side by side;
// files: COUNT files of 64 bytes, 1000 to a folder; small: COUNT files of 0-4 KiB of text,
// 1000 to a folder; spread: 32 folders first, then COUNT files of 1 B-4 KiB of text (sizes
// log-uniform) dealt to them in turn, so that each file goes to another folder than the one
// before; chains: COUNT folders in chains of 500, a file of 64 bytes in each.
// COMPRESS 1 makes an archive of type 20 (bodies deflated), otherwise type 18.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "library/utility/StringConvert.h"
#include "tests/support/CContainerWriter.h"
#include "tests/support/CKeyBlockWriter.h"

using namespace tivorn::test;

namespace {

std::uint64_t Next(std::uint64_t& s) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
}

// Text-like bytes, which deflate to about a third.
Bytes Text(std::size_t size, std::uint64_t& state) {
    static const char* words[] = {"container ", "folder ", "extract ", "the ", "of ",    "file ",
                                  "time ",      "lock ",   "key ",     "and ", "data\n", "block "};
    Bytes out;
    out.reserve(size);
    while (out.size() < size) {
        const std::uint64_t r = Next(state);
        for (const char* w = words[r % 12]; *w != 0 && out.size() < size; ++w) {
            out.push_back(static_cast<std::uint8_t>(*w));
        }
        if ((r >> 8) % 7 == 0 && out.size() < size) {
            out.push_back(static_cast<std::uint8_t>('0' + (r >> 16) % 10));
        }
    }
    return out;
}

CWriterItem Folder(std::wstring name, std::uint64_t parentId) {
    CWriterItem folder;
    folder.name = std::move(name);
    folder.folder = true;
    folder.attributes = 0x10;
    folder.parentId = parentId;
    return folder;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 6) {
        std::fprintf(stderr, "usage: make_tree_container OUT.qbox "
                             "chain|flat|files|small|spread|chains COUNT [PASSWORD [COMPRESS]]\n");
        return 2;
    }
    const std::string shape = argv[2];
    const std::uint64_t count = std::strtoull(argv[3], nullptr, 10);
    CContainerWriter writer;
    writer.keyBlocks.push_back(std::make_shared<CPasswordKeyBlockWriter>(
        VRAXLibV3::utility::FromUtf8(argc >= 5 ? argv[4] : "bench-password")));
    writer.compress = argc == 6 && std::atoi(argv[5]) != 0;
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (std::uint64_t i = 0; i < count; ++i) {
        CWriterItem item;
        if (shape == "files" || shape == "small") {
            if (i % 1000 == 0) {
                writer.items.push_back(Folder(L"d" + std::to_wstring(i / 1000), 0));
            }
            item.name = L"f" + std::to_wstring(i) + L".txt";
            item.parentId = writer.items.size() - i % 1000;
            if (shape == "files") {
                item.content.assign(64, static_cast<std::uint8_t>('a' + i % 26));
            } else {
                item.content = Text(Next(state) % 4097, state);
            }
        } else if (shape == "spread") {
            constexpr std::uint64_t folders = 32;
            if (i == 0) {
                for (std::uint64_t f = 0; f < folders; ++f) {
                    writer.items.push_back(Folder(L"d" + std::to_wstring(f), 0));
                }
            }
            item.name = L"f" + std::to_wstring(i) + L".txt";
            item.parentId = 1 + i % folders; // ids count from 1
            // 2^(12 u) bytes, u uniform in [0, 1): 1 B to 4 KiB, as many small as large.
            const double u = static_cast<double>(Next(state) % 1000000) / 1000000.0;
            item.content = Text(static_cast<std::size_t>(std::exp2(12.0 * u)), state);
        } else if (shape == "chain" || shape == "flat") {
            item = Folder(L"d" + std::to_wstring(i), shape == "chain" ? i : 0);
        } else if (shape == "chains") {
            // Folder i is item 2i+1 (ids count from 1), its file 2i+2.
            const std::uint64_t parent = i % 500 == 0 ? 0 : 2 * i - 1;
            writer.items.push_back(Folder(L"d" + std::to_wstring(i), parent));
            item.name = L"f" + std::to_wstring(i) + L".txt";
            item.parentId = 2 * i + 1;
            item.content.assign(64, static_cast<std::uint8_t>('a' + i % 26));
        } else {
            std::fprintf(stderr, "unknown shape %s\n", shape.c_str());
            return 2;
        }
        writer.items.push_back(item);
    }
    const Bytes bytes = writer.Build();
    std::ofstream(argv[1], std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return 0;
}
