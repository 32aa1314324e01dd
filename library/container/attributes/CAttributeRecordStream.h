#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "library/container/attributes/CAttributeKindSet.h"
#include "library/container/attributes/CFileArchiveBlockIndexParser.h"
#include "library/container/format/CAttributeIndex.h"
#include "library/container/format/CFileArchiveBlockData.h"
#include "library/container/read/CContentCipher.h"
#include "library/container/read/CLockedFileReader.h"
#include "library/crypto/keyblock/CEncodeInfoData.h"

namespace VRAXLibV3::OVFile {

// The encrypted attribute part read record by record, holding one record at a time (in its
// kind set's maps), through its own window of bufferSize bytes (a multiple of the block size).
// Every pass applies the checks of CFileArchiveEncBlockIndexParser in the same order: a part
// that runs past the end of the file, a record larger than the window or a part that ends
// inside a record is OVFILE_E_FORMAT, as is any record its parsers refuse.
//
// Index runs one pass that checks every record and notes what a walk needs; NextItem then
// walks the items in increasing identifier order, reading each record again. Several streams
// may read one file from different threads through the shared reader.
class CAttributeRecordStream final : private CAttributeKindSet,
                                     public CFileArchiveBlockIndexParser {
public:
    // Everything referenced must outlive the stream.
    CAttributeRecordStream(CLockedFileReader& reader, const CFileArchiveBlockData& archive,
                           const CEncodeInfoData& keyData,
                           const std::vector<std::uint8_t>& contentKey,
                           ICustomFileAttributeUtility& utility, std::size_t bufferSize);

    // One pass over every record, checking each.
    void Parse() override;
    // One pass over every record, filling index (two when the records are out of order).
    void Index(CAttributeIndex& index);
    // The next item in increasing identifier order of an index this stream's part filled;
    // false after the last. A record that differs from what the index holds (the file
    // changed) is OVFILE_E_FORMAT.
    bool NextItem(const CAttributeIndex& index);

    // The current record and its custom kinds' extract operators (they find only its values).
    const CFileAttributeBlockData& Entry() const { return Items().begin()->second; }
    using CAttributeKindSet::Operators;

private:
    // Back to the first record.
    void Rewind();
    // The next record in file order; false after the last.
    bool Next();
    // Makes the record at offset of the decrypted part the next one.
    void Seek(std::uint64_t offset);
    // Reads and decrypts the next piece of the part behind what the window holds.
    void Refill();

    CLockedFileReader& m_file;
    const CFileArchiveBlockData& m_archive;
    const CEncodeInfoData& m_keyData;
    const std::vector<std::uint8_t>& m_contentKey;
    std::vector<std::uint8_t> m_buffer;
    std::unique_ptr<CContentCipher> m_cipher;

    std::uint64_t m_next = 0;       // file position of the next piece
    std::uint64_t m_paddedLeft = 0; // bytes of the part (padding included) not read yet
    std::uint64_t m_dataLeft = 0;   // bytes of the part (padding excluded) not read yet
    std::uint64_t m_base = 0;       // offset in the decrypted part of the window's first byte
    std::size_t m_fill = 0;         // decrypted bytes of the part in the window
    std::size_t m_position = 0;     // the next record's place in the window
    std::size_t m_skip = 0;         // bytes to pass over after the next piece (a seek)
    std::size_t m_limit = 0;        // the next piece's length at most (0: the window's)
    std::uint64_t m_offset = 0;     // the current record's offset in the decrypted part

    std::size_t m_walked = 0; // items walked by NextItem
    std::uint64_t m_lastId = 0;
};

} // namespace VRAXLibV3::OVFile
