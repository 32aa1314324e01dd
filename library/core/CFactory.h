#pragma once
#include "library/core/IFileHashGenerator.h"
#include "library/engine/IArchiveFile.h"
#include "library/engine/IExtractor.h"
#include "library/engine/IMultiAuthParam.h"
#include "library/utility/CObjectRelease.h"
#include "library/utility/CSingleton.h"

namespace VRAXLibV3::VRAX {

// Creators of the interface-layer objects; library initialisation fills them. The extractor,
// error and generator creators join here as those parts land.
class CFactory {
public:
    utility::CObjectRelease<IArchiveFileCreator*> m_archiveFileCreator;
    utility::CObjectRelease<IFileHashGeneratorCreator*> m_fileHashGeneratorCreator;
    utility::CObjectRelease<IMultiAuthParamCreator*> m_multiAuthParamCreator;
    utility::CObjectRelease<IExtractorCreator*> m_extractorCreator;

    static CFactory& Get() { return utility::CSingleton<CFactory>::Instance(); }

    // A new archive file with one reference; throws VRAXV3_E_FAIL when the creator is missing.
    static IArchiveFile* NewArchiveFile();
    // A new key-file hash generator with its manager / a new multi-authentication parameter,
    // each with one reference; throw VRAXV3_E_FAIL when the creator is missing or fails.
    static IFileHashGenerator* NewFileHashGenerator();
    static IMultiAuthParam* NewMultiAuthParam();
    // A new extractor with its manager; throws VRAXV3_E_FAIL when the creator is missing.
    static IExtractor* NewExtractor();
};

} // namespace VRAXLibV3::VRAX
