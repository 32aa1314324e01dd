// Extracts a benchmark container into a folder, replacing what is there: the library's whole
// path from opening the container to the last file, unlocking with the container's password.
//
//   extract_run CONTAINER OUTPUT_DIR [PASSWORD=bench-password]
#include <cstdio>
#include <string>

#include "library/core/CFactory.h"
#include "library/core/CLibrary.h"
#include "library/core/ObjectCall.h"
#include "library/engine/IArchiveFile.h"
#include "library/utility/CObjectRelease.h"
#include "library/utility/StringConvert.h"

using namespace VRAXLibV3;

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 || !InitializeLibrary()) {
        std::fprintf(stderr, "usage: extract_run CONTAINER OUTPUT_DIR [PASSWORD]\n");
        return 2;
    }
    const std::wstring path = utility::FromUtf8(argv[1]);
    const std::wstring output = utility::FromUtf8(argv[2]);
    const std::wstring password = utility::FromUtf8(argc == 4 ? argv[3] : "bench-password");
    utility::CObjectRelease<VRAX::IArchiveFile*> archive(VRAX::CFactory::NewArchiveFile());
    VRAX::IArchiveFile* file = archive.Get();
    std::uint32_t status = VRAX::CallObject(file, [&] {
        file->Open(path.c_str());
        file->UnlockPassword(password.c_str());
    });
    if (status != VRAXV3_OK) {
        std::fprintf(stderr, "open failed: 0x%x\n", status);
        return 1;
    }
    utility::CObjectRelease<VRAX::IExtractor*> extractor(VRAX::CFactory::NewExtractor());
    VRAX::IExtractor* e = extractor.Get();
    status = VRAX::CallObject(e, [&] {
        e->SetArchiveFile(file);
        e->SetOutputFolder(output.c_str());
        e->Extract();
    });
    if (status != VRAXV3_OK) {
        std::fprintf(stderr, "extraction failed: 0x%x\n", status);
        return 1;
    }
    return 0;
}
