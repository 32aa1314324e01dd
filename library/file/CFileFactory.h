#pragma once
#include "library/file/IFile.h"
#include "library/utility/CObjectRelease.h"
#include "library/utility/CSingleton.h"

namespace VRAXLibV3 {

// Holds the file creator that library initialisation installs.
class CFileFactory {
public:
    utility::CObjectRelease<IFileCreator*> m_fileCreator;

    static CFileFactory& Get() { return utility::CSingleton<CFileFactory>::Instance(); }

    // A new file; throws VRAXV3_E_FAIL when the creator is missing.
    static IFile* NewFile();
};

} // namespace VRAXLibV3
