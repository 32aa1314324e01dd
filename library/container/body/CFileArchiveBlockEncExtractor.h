#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "library/container/attributes/ICustomFileAttributeUtility.h"
#include "library/container/body/CFileArchiveBlockBodyExtractor.h"
#include "library/container/body/IExtractWriter.h"
#include "library/container/body/IExtractorEventListener.h"
#include "library/container/body/IItemFailureListener.h"
#include "library/container/body/IItemFilter.h"
#include "library/container/format/CFileArchiveBlockData.h"
#include "library/container/read/IReader.h"
#include "library/crypto/keyblock/CEncodeInfoData.h"

namespace VRAXLibV3::OVFile {

// One extraction run of an archive of type 18: sets up the custom kinds, parses the attribute
// part through the working buffer (block size x 1024 bytes), then extracts every item into the
// output folder. Sends start, parsed and end, or error end before a failure leaves.
class CFileArchiveBlockEncExtractor : private utility::noncopyable {
public:
    // Everything referenced must outlive the run.
    struct CInputs {
        IFileReader& reader;
        std::wstring archivePath;
        const CFileArchiveBlockData& archive;
        const CEncodeInfoData& keyData;
        const std::vector<std::uint8_t>& contentKey;
        ICustomFileAttributeUtility& utility;
        IExtractWriter& writer;
        std::wstring outputFolder;
        IItemFilter* filter = nullptr; // none: every item
        // Told about each item the host cannot take (none: not told).
        IItemFailureListener* failures = nullptr;
        // Whether such an item is passed over (see CFileArchiveBlockBodyExtractor::CInputs).
        bool passFailedItems = false;
    };

    explicit CFileArchiveBlockEncExtractor(CInputs inputs) : m_inputs(std::move(inputs)) {}
    virtual ~CFileArchiveBlockEncExtractor() = default;

    // Listeners are not owned and are called in registration order.
    void AddListener(IExtractorEventListener* listener);
    void AddFileWriterListener(IBodyExtractorFileWriterEventListener* listener);

    void Extract();

protected:
    virtual void AllocateBuffers(std::size_t size);
    virtual void FreeBuffers();
    virtual std::unique_ptr<CFileArchiveBlockBodyExtractor>
    CreateBodyExtractor(const CFileArchiveBlockBodyExtractor::CInputs& inputs);

    CInputs m_inputs;
    std::vector<std::uint8_t> m_buffer;

private:
    void Run();

    TEventTarget<IExtractorEventListener> m_listeners;
    CFileArchiveBlockBodyExtractor::Listeners m_bodyListeners;
    CFileArchiveBlockBodyExtractorFileWriter::Listeners m_fileListeners;
};

// The same for type 20; bodies are inflated on the body extractor's decode pipeline.
class CFileArchiveBlockEncCompreExtractor : public CFileArchiveBlockEncExtractor {
public:
    using CFileArchiveBlockEncExtractor::CFileArchiveBlockEncExtractor;

protected:
    std::unique_ptr<CFileArchiveBlockBodyExtractor>
    CreateBodyExtractor(const CFileArchiveBlockBodyExtractor::CInputs& inputs) override;
};

} // namespace VRAXLibV3::OVFile
