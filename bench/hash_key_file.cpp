// Computes the key-file hash of a file through the library's generator, with its progress
// events delivered to a callback as the desktop program receives them; prints the hash.
//
//   hash_key_file FILE
#include <cstdio>
#include <string>

#include "library/core/CFactory.h"
#include "library/core/CLibrary.h"
#include "library/core/ObjectCall.h"
#include "library/utility/CObjectRelease.h"
#include "library/utility/StringConvert.h"

using namespace VRAXLibV3;

namespace {

std::uint64_t g_events = 0;

void Callback(std::uint32_t, std::uint32_t, void*) {
    ++g_events;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || !InitializeLibrary()) {
        std::fprintf(stderr, "usage: hash_key_file FILE\n");
        return 2;
    }
    const std::wstring path = utility::FromUtf8(argv[1]);
    utility::CObjectRelease<VRAX::IFileHashGenerator*> generator(
        VRAX::CFactory::NewFileHashGenerator());
    VRAX::IFileHashGenerator* g = generator.Get();
    std::wstring text;
    const std::uint32_t status = VRAX::CallObject(g, [&] {
        g->SetFilePath(path.c_str());
        g->SetCallback(&Callback);
        g->Generate();
        g->GetHashText(text);
    });
    if (status != VRAXV3_OK) {
        std::fprintf(stderr, "hashing failed: 0x%x\n", status);
        return 1;
    }
    std::printf("%s (%llu events)\n", utility::ToUtf8(text).c_str(),
                static_cast<unsigned long long>(g_events));
    return 0;
}
