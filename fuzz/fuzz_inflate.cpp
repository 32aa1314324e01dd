// Any bytes given as deflate data, inflated by zlib and by the body inflater (behind a zlib
// header and, when zlib finishes the data, the trailer zlib computes): whatever zlib inflates
// the body inflater must inflate to the same bytes, and whatever zlib rejects it must reject.
// The first input byte chooses the piece sizes the body inflater is fed with.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>
#include <zlib.h>

#include "library/container/body/CBodyInflater.h"
#include "library/interface/ExceptionStatus.h"

using namespace VRAXLibV3;

namespace {

constexpr std::size_t MAX_OUTPUT = 1 << 20;

// zlib on raw deflate data: true with the output and the bytes used when the data ends well
// within MAX_OUTPUT bytes.
bool ZlibInflate(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out,
                 std::size_t& used, bool& tooLong) {
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) {
        return false;
    }
    out.resize(MAX_OUTPUT);
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&z, Z_FINISH);
    out.resize(z.total_out);
    used = z.total_in;
    tooLong = result == Z_BUF_ERROR && z.avail_out == 0;
    inflateEnd(&z);
    return result == Z_STREAM_END;
}

// The body inflater on a whole zlib stream, fed inPiece bytes and given outPiece bytes of room
// at a time.
bool BodyInflate(const std::vector<std::uint8_t>& stream, std::size_t inPiece, std::size_t outPiece,
                 std::vector<std::uint8_t>& out) {
    try {
        OVFile::CBodyInflater inflater;
        std::vector<std::uint8_t> piece(outPiece);
        std::size_t fed = 0;
        const std::uint8_t* in = stream.data();
        std::size_t inSize = 0;
        for (bool end = false; !end;) {
            if (inSize == 0 && fed < stream.size()) {
                in = stream.data() + fed;
                inSize = std::min(inPiece, stream.size() - fed);
                fed += inSize;
            }
            if (out.size() > MAX_OUTPUT) {
                return false;
            }
            std::uint8_t* to = piece.data();
            std::size_t room = outPiece;
            end = inflater.Inflate(in, inSize, to, room, fed == stream.size());
            out.insert(out.end(), piece.data(), to);
        }
        return true;
    } catch (...) {
        Exception::ConvertCurrentException();
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    static const std::size_t pieces[] = {1, 3, 64, 4096, 1 << 20};
    const std::size_t inPiece = pieces[data[0] % 5];
    const std::size_t outPiece = pieces[(data[0] / 5) % 5];
    ++data;
    --size;

    std::vector<std::uint8_t> expected;
    std::size_t used = 0;
    bool tooLong = false;
    const bool good = ZlibInflate(data, size, expected, used, tooLong);
    if (tooLong) {
        return 0; // beyond what the comparison keeps
    }
    std::vector<std::uint8_t> stream{0x78, 0x9C};
    stream.insert(stream.end(), data, data + (good ? used : size));
    const uLong adler =
        adler32(adler32(0, nullptr, 0), expected.data(), static_cast<uInt>(expected.size()));
    for (int shift = 24; shift >= 0; shift -= 8) {
        stream.push_back(static_cast<std::uint8_t>(adler >> shift));
    }
    std::vector<std::uint8_t> got;
    const bool ours = BodyInflate(stream, inPiece, outPiece, got);
    if (ours != good || (good && got != expected)) {
        __builtin_trap();
    }
    return 0;
}
