// Writes the containers the Python module's tests read into the folder given: names.qbox
// (password "secret": a folder, a name that is no Unicode, a 1 MiB file), keyfile.qbox (the key
// file key.bin), both.qbox (password "pw" and key.bin together, after a decoy password block).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "tests/support/CContainerWriter.h"
#include "tests/support/TestStreams.h"

using namespace tivorn::test;

namespace {

CWriterItem Item(const std::wstring& name, Bytes content, std::uint64_t parent = 0,
                 bool folder = false) {
    CWriterItem item;
    item.name = name;
    item.content = std::move(content);
    item.parentId = parent;
    item.folder = folder;
    item.attributes = folder ? 0x10 : 0x21;
    return item;
}

CContainerWriter Items() {
    CContainerWriter writer;
    writer.information = L"for the Python tests";
    writer.items = {Item(L"docs", {}, 0, true), Item(L"a.txt", Bytes{'h', 'i', '\n'}, 1),
                    Item(std::wstring(L"odd") + wchar_t(0xDC01) + L".txt", Bytes{'?'}),
                    Item(L"big.bin", NoiseBytes(1 << 20, 3))};
    return writer;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fixtures FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const Bytes key = TextBytes(3000, 9);
    const auto write = [&](const std::string& name, const Bytes& bytes) {
        std::FILE* f = std::fopen((folder + "/" + name).c_str(), "wb");
        if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
            std::fclose(f) != 0) {
            std::perror(name.c_str());
            std::exit(1);
        }
    };
    write("key.bin", key);
    CContainerWriter names = Items();
    names.keyBlocks.push_back(std::make_shared<CPasswordKeyBlockWriter>(L"secret"));
    write("names.qbox", names.Build());
    CContainerWriter keyFile = Items();
    keyFile.compress = true;
    keyFile.keyBlocks.push_back(std::make_shared<CFileHashKeyBlockWriter>(Md5(key)));
    write("keyfile.qbox", keyFile.Build());
    CContainerWriter both = Items();
    // As the full edition writes it: a first key block of a single kind (a decoy password).
    both.keyBlocks.push_back(std::make_shared<CDecoyPasswordKeyBlockWriter>());
    both.keyBlocks.push_back(std::make_shared<CMultiAuthKeyBlockWriter>(
        CMultiAuthSecrets{0x1 | 0x2, L"pw", Md5(key), {}, {}}));
    write("both.qbox", both.Build());
    return 0;
}
