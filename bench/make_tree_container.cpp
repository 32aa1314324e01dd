// Writes a benchmark container of many items in a given shape, password-locked, uncompressed:
//
//   make_tree_container OUT.qbox chain|flat|files COUNT [PASSWORD=bench-password]
//
// chain: COUNT folders each inside the previous one; flat: COUNT folders side by side;
// files: COUNT files of 64 bytes, 1000 to a folder.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "library/utility/StringConvert.h"
#include "tests/support/CContainerWriter.h"
#include "tests/support/CKeyBlockWriter.h"

using namespace tivorn::test;

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr,
                     "usage: make_tree_container OUT.qbox chain|flat|files COUNT [PASSWORD]\n");
        return 2;
    }
    const std::string shape = argv[2];
    const std::uint64_t count = std::strtoull(argv[3], nullptr, 10);
    CContainerWriter writer;
    writer.keyBlocks.push_back(std::make_shared<CPasswordKeyBlockWriter>(
        VRAXLibV3::utility::FromUtf8(argc == 5 ? argv[4] : "bench-password")));
    for (std::uint64_t i = 0; i < count; ++i) {
        CWriterItem item;
        if (shape == "files") {
            if (i % 1000 == 0) {
                CWriterItem folder;
                folder.name = L"d" + std::to_wstring(i / 1000);
                folder.folder = true;
                folder.attributes = 0x10;
                writer.items.push_back(folder);
            }
            item.name = L"f" + std::to_wstring(i) + L".txt";
            item.parentId = writer.items.size() - i % 1000;
            item.content.assign(64, static_cast<std::uint8_t>('a' + i % 26));
        } else if (shape == "chain" || shape == "flat") {
            item.name = L"d" + std::to_wstring(i);
            item.folder = true;
            item.attributes = 0x10;
            item.parentId = shape == "chain" ? i : 0;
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
