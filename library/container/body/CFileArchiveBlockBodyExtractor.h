#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "library/container/attributes/ICustomFileAttributeDataExtractOperator.h"
#include "library/container/body/CFileArchiveBlockBodyExtractorFileWriter.h"
#include "library/container/body/IBodyExtractorEventListener.h"
#include "library/container/body/IExtractWriter.h"
#include "library/container/format/TEventTarget.h"
#include "library/container/read/IReader.h"
#include "library/utility/noncopyable.h"

namespace VRAXLibV3::OVFile {

// Walks the items in increasing fileId order: selects each, asks the listeners whether to
// extract it, creates its folder or its file, and reports it as extracted. The body of a
// file is the derived class's work.
class CFileArchiveBlockBodyExtractor : private utility::noncopyable {
public:
    using Listeners = TEventTarget<IBodyExtractorEventListener>;
    using OperatorList = std::vector<ICustomFileAttributeDataExtractOperator*>;

    // Everything referenced must outlive the extractor.
    struct CInputs {
        IFileReader& reader;
        const CFileAttributeBlockDataMap& items;
        const OperatorList& operators;
        IExtractWriter& writer;
        const Listeners& listeners;
        const CFileArchiveBlockBodyExtractorFileWriter::Listeners& fileListeners;
        std::size_t eventSize; // the working buffer's length
    };

    explicit CFileArchiveBlockBodyExtractor(const CInputs& inputs);
    virtual ~CFileArchiveBlockBodyExtractor() = default;

    void Extract(const std::wstring& baseFolder);

protected:
    // Throws OVFILE_E_FORMAT unless the item's body lies inside the container; called before
    // the file is created.
    virtual void CheckBody(const CFileExtractorData& item) = 0;
    // Copies the body of a file whose size is not 0.
    virtual void ExtractBody(const CFileExtractorData& item,
                             CFileArchiveBlockBodyExtractorFileWriter& file) = 0;
    // OVFILE_E_FORMAT unless offset + length lies inside the container.
    void CheckRange(std::uint64_t offset, std::uint64_t length) const;

    IFileReader& m_reader;

private:
    void SelectItem(std::uint64_t fileId, const CFileAttributeBlockData& entry,
                    const std::wstring& baseFolder, CItemPathTree& tree,
                    CFileExtractorData& item) const;
    void ExtractFile(const CFileExtractorData& item);

    CInputs m_inputs;
    std::uint64_t m_containerSize;
    CFileArchiveBlockBodyExtractorFileWriter m_file;
};

} // namespace VRAXLibV3::OVFile
