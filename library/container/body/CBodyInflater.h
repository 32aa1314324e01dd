#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "library/utility/noncopyable.h"

struct inflate_state;

namespace VRAXLibV3::OVFile {

// Inflates one zlib stream piece by piece with ISA-L's decoder (several times zlib's speed).
// The two header bytes are checked by zlib's rules here (method 8, window at most 32 KiB, no
// preset dictionary, header check); the decoder inflates the deflate data and checks the
// Adler-32 trailer. Bytes after the trailer are ignored, as zlib does. Any damage, and a
// stream that ends before its trailer, is OVFILE_E_FORMAT.
class CBodyInflater : private utility::noncopyable {
public:
    CBodyInflater();
    ~CBodyInflater();

    // Starts a new stream.
    void Reset();
    // Inflates from in (inSize bytes) into out (outSize bytes), advancing all four. lastInput
    // tells that no input follows the present one. Returns true once the trailer has been
    // checked; stops early when the output is full.
    bool Inflate(const std::uint8_t*& in, std::size_t& inSize, std::uint8_t*& out,
                 std::size_t& outSize, bool lastInput);

private:
    std::unique_ptr<inflate_state> m_state;
    std::uint8_t m_header[2] = {};
    std::size_t m_headerSize = 0;
    bool m_finished = false;
};

} // namespace VRAXLibV3::OVFile
