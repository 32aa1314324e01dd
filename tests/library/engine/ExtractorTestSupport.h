#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "library/engine/IArchiveFile.h"
#include "library/engine/IExtractor.h"
#include "library/utility/CObjectRelease.h"
#include "tests/support/CContainerWriter.h"

namespace tivorn::test {

// What the callback saw during one extraction; the hooks steer it.
struct CExtractionRecord {
    std::vector<std::uint32_t> events;
    std::vector<std::uint64_t> written; // bytes reported by each written-file event
    std::vector<std::wstring> questions;
    std::function<void(VRAXLibV3::VRAX::IExtractorManager&)> onQuestion;
    std::function<void(VRAXLibV3::VRAX::IExtractorManager&, std::size_t)> onWritten;
    bool throwInCallback = false;
    VRAXLibV3::VRAX::IExtractorManager* manager = nullptr;
};

struct CExtractSettings {
    _VRAXV3_EXTRACTOR_OVERWRITE_MODE overwriteMode = VRAXV3_EXTRACTOR_OVERWRITE_REPLACE;
    _VRAXV3_EXTRACTOR_FOLDER_MODE folderMode = VRAXV3_EXTRACTOR_FOLDER_DIRECT;
};

// Writes the container (with a password block for "secret") as name inside dir, unlocks it
// and extracts it into output with the settings; returns the extraction's status. The
// record collects the callback's view; status, when given, receives the final snapshot.
std::uint32_t ExtractContainer(CContainerWriter& writer, const CTempDir& dir,
                               const std::string& name, const std::string& output,
                               const CExtractSettings& settings, CExtractionRecord& record,
                               std::uint32_t* finalState = nullptr);

// Reads a whole file; empty when it cannot be read.
Bytes ReadFile(const std::string& path);
bool Exists(const std::string& path);

} // namespace tivorn::test
