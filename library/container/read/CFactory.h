#pragma once
#include "library/container/read/IReader.h"
#include "library/utility/CObjectRelease.h"
#include "library/utility/CSingleton.h"

namespace VRAXLibV3::OVFile {

// Creators of the container area that library initialisation installs. The writer, the
// custom-attribute utility and the find-file creators join here as those parts land.
class CFactory {
public:
    utility::CObjectRelease<IReaderCreator*> m_readerCreator;

    static CFactory& Get() { return utility::CSingleton<CFactory>::Instance(); }

    // A new reader with one reference; throws VRAXV3_E_FAIL when the creator is missing.
    static IFileReader* NewFileReader();
    static IBufferReader* NewBufferReader();
};

} // namespace VRAXLibV3::OVFile
