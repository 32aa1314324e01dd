#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "library/container/attributes/CAttributeRecordStream.h"
#include "library/container/attributes/ICustomFileAttributeDataExtractOperator.h"
#include "library/container/body/CBodyDecodePipeline.h"
#include "library/container/body/CFileArchiveBlockBodyExtractorFileWriter.h"
#include "library/container/body/IBodyExtractorEventListener.h"
#include "library/container/body/IExtractWriter.h"
#include "library/container/body/IItemFailureListener.h"
#include "library/container/body/IItemFilter.h"
#include "library/container/format/CAttributeIndex.h"
#include "library/container/format/TEventTarget.h"
#include "library/container/read/CLockedFileReader.h"
#include "library/utility/noncopyable.h"

namespace VRAXLibV3::OVFile {

// Walks the items in increasing fileId order, reading each record again from the attribute
// part (the index holds only the folders): selects each, passes over those the filter does
// not choose (the file system is not asked about them), asks the listeners whether to extract
// the others, creates its folder or its file, and reports it as extracted. Bodies are decoded by
// the derived class on the decode pipeline's worker, which walks the same items ahead of this
// thread with its own stream; events, questions and every file-system step stay on the calling
// thread.
class CFileArchiveBlockBodyExtractor : private utility::noncopyable {
public:
    using Listeners = TEventTarget<IBodyExtractorEventListener>;
    using OperatorList = CAttributeKindSet::OperatorList;

    // Everything referenced must outlive the extractor.
    struct CInputs {
        CLockedFileReader& file;
        const CAttributeIndex& index; // filled from the attribute part below
        const CFileArchiveBlockData& archive;
        const CEncodeInfoData& keyData;
        const std::vector<std::uint8_t>& contentKey;
        ICustomFileAttributeUtility& utility;
        IExtractWriter& writer;
        const Listeners& listeners;
        const CFileArchiveBlockBodyExtractorFileWriter::Listeners& fileListeners;
        std::size_t eventSize;         // the working buffer's length, also the streams' window
        IItemFilter* filter = nullptr; // none: every item
        // Told about each item the host cannot take (none: not told).
        IItemFailureListener* failures = nullptr;
        // Whether such an item is passed over, the walk going on with the next one. A failure
        // of the whole destination (disk full, quota, read-only, input/output) ends the walk
        // all the same.
        bool passFailedItems = false;
    };

    explicit CFileArchiveBlockBodyExtractor(const CInputs& inputs);
    virtual ~CFileArchiveBlockBodyExtractor() = default;

    void Extract(const std::wstring& baseFolder);

protected:
    // Throws OVFILE_E_FORMAT unless the item's body lies inside the container; called before
    // the file is created, and by the worker before it decodes the body.
    virtual void CheckBody(const CFileExtractorData& item) = 0;
    // Decodes the body of a file whose size is not 0 into the pipeline; runs on its worker.
    virtual void DecodeBody(const CFileExtractorData& item, CBodyDecodePipeline& pipeline) = 0;
    // The pipeline's chunk length; a multiple of the cipher's block size.
    virtual std::size_t ChunkSize() const = 0;
    // OVFILE_E_FORMAT unless offset + length lies inside the container.
    void CheckRange(std::uint64_t offset, std::uint64_t length) const;
    // Stops the pipeline's worker; derived classes call it before their decoding state goes.
    void StopPipeline() { m_pipeline.reset(); }
    // Called inside a catch block when a file's body failed (its range or its decoding), after
    // its partial file was removed. Rethrows, which ends the run; a derived class that only
    // checks bodies may report the item and return, and the walk goes on with the next one.
    virtual void OnBodyFailure(const CFileExtractorData& item);

    CLockedFileReader& m_file;

private:
    // A stream over the attribute part for one walk.
    std::unique_ptr<CAttributeRecordStream> NewStream() const;
    void SelectItem(const CFileAttributeBlockData& entry, const OperatorList& operators,
                    const std::wstring& baseFolder, CItemPathTree& tree,
                    CFileExtractorData& item) const;
    void ExtractFile(const CFileExtractorData& item, std::size_t body);
    // Inside a catch block, after the item's partial file is gone: tells the failure listener
    // about a system failure of the item and returns when the walk passes over it; rethrows
    // anything else.
    void OnItemFailure(const CFileExtractorData& item);
    // Worker: decodes the next body of the walk; false when there is none.
    bool DecodeNext(CBodyDecodePipeline& pipeline);
    // The pipeline, started at body (the first one taken) when there is none yet.
    CBodyDecodePipeline& Pipeline(std::size_t body);
    // Passes over a body that is not wanted.
    void SkipBody(std::size_t body);

    CInputs m_inputs;
    std::uint64_t m_containerSize;
    CFileArchiveBlockBodyExtractorFileWriter m_fileWriter;
    std::unique_ptr<CAttributeRecordStream> m_bodies; // the worker's walk
    std::size_t m_firstBody = 0;    // the pipeline's body 0 in the walk's numbering
    std::size_t m_bodiesToPass = 0; // bodies the worker passes over before its first
    std::unique_ptr<CBodyDecodePipeline> m_pipeline; // started at the first body
};

// Pipeline chunks kept: enough to run ahead of the writer by a few chunks.
constexpr std::size_t OVFILE_DECODE_CHUNKS = 4;

} // namespace VRAXLibV3::OVFile
