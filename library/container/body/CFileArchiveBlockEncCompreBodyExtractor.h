#pragma once
#include <cstdint>
#include <vector>

#include "library/container/body/CBodyInflater.h"
#include "library/container/body/CFileArchiveBlockEncBodyExtractor.h"

namespace VRAXLibV3::OVFile {

// Bodies of archive type 20: storedSize bytes of one zlib stream, decrypted as for type 18
// and inflated (CBodyInflater) into the pipeline on its worker. The stream must end within its
// stored bytes and inflate to exactly fileSize bytes; anything else is OVFILE_E_FORMAT.
class CFileArchiveBlockEncCompreBodyExtractor : public CFileArchiveBlockEncBodyExtractor {
public:
    using CFileArchiveBlockEncBodyExtractor::CFileArchiveBlockEncBodyExtractor;
    ~CFileArchiveBlockEncCompreBodyExtractor() override { StopPipeline(); }

protected:
    void CheckBody(const CFileExtractorData& item) override;
    void DecodeBody(const CFileExtractorData& item, CBodyDecodePipeline& pipeline) override;

private:
    CBodyInflater m_inflater;          // used by one body at a time, on the worker
    std::vector<std::uint8_t> m_input; // decrypted stream bytes, a quarter chunk at a time
};

// Deflate cannot expand a stream by more than this factor: a larger claimed size is damage.
constexpr std::uint64_t OVFILE_MAX_INFLATE_RATIO = 1032;

} // namespace VRAXLibV3::OVFile
