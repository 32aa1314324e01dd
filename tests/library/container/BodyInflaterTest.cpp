/*
 * Checks the streaming zlib inflater used for compressed bodies: InflateInPieces drives Inflate
 * with input and output handed over in chosen piece sizes until Inflate reports the end of the
 * stream. The piece tests require identical output for every split and for one inflater reused
 * after Reset. The damage tests corrupt the zlib header, the deflate data or the Adler-32 trailer
 * and expect the broken-file status, and a last test requires bytes after the trailer to be
 * ignored.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "library/container/body/CBodyInflater.h"
#include "tests/support/StatusOf.h"
#include "tests/support/TestStreams.h"

using namespace VRAXLibV3;
using namespace tivorn::test;

namespace {

// Inflates stream fed in pieces of inPiece bytes into an output taken outPiece bytes at a time;
// stops at the end of the stream.
Bytes InflateInPieces(OVFile::CBodyInflater& inflater, const Bytes& stream, std::size_t inPiece,
                      std::size_t outPiece) {
    Bytes out;
    Bytes piece(outPiece);
    std::size_t fed = 0;
    const std::uint8_t* in = stream.data();
    std::size_t inSize = 0;
    // The loop relies on Inflate moving in and to forward and shrinking inSize as it consumes; the
    // next input piece is handed over only once the current one is used up.
    for (bool end = false; !end;) {
        if (inSize == 0 && fed < stream.size()) {
            in = stream.data() + fed;
            inSize = std::min(inPiece, stream.size() - fed);
            fed += inSize;
        }
        std::uint8_t* to = piece.data();
        std::size_t room = outPiece;
        // The last flag turns true once the final input piece has been handed over, even before
        // Inflate has consumed it; the damage cases expect a throw when input runs out with no
        // stream end.
        end = inflater.Inflate(in, inSize, to, room, fed == stream.size());
        // Keeps only the bytes written in this call, up to where to was moved.
        out.insert(out.end(), piece.data(), to);
    }
    return out;
}

struct CPieceCase {
    std::size_t inPiece;
    std::size_t outPiece;
};

class BodyInflaterPieceTest : public ::testing::TestWithParam<CPieceCase> {};

TEST_P(BodyInflaterPieceTest, GivesTheDataWhateverThePieces) {
    const Bytes data = TextBytes(200000, 3);
    OVFile::CBodyInflater inflater;
    // Compressible text, incompressible noise and a single byte, each at level 0 (stored blocks),
    // 1 and 9.
    for (const Bytes& plain : {data, NoiseBytes(70000, 5), Bytes{'x'}}) {
        for (int level : {0, 1, 9}) {
            inflater.Reset(); // the same object streams one body after another
            EXPECT_EQ(InflateInPieces(inflater, ZlibStream(plain, level), GetParam().inPiece,
                                      GetParam().outPiece),
                      plain)
                << "level " << level << ", " << plain.size() << " bytes";
        }
    }
}

// Covers one input byte at a time, one output byte at a time, small odd sizes on both sides, and
// whole streams at once.
INSTANTIATE_TEST_SUITE_P(Pieces, BodyInflaterPieceTest,
                         ::testing::Values(CPieceCase{1, 1 << 20}, CPieceCase{1 << 20, 1},
                                           CPieceCase{3, 7}, CPieceCase{16384, 1 << 20},
                                           CPieceCase{1 << 20, 1 << 20}));

// Header and trailer damage; the stream of TextBytes(5000) otherwise.
struct CDamageCase {
    const char* name;
    void (*edit)(Bytes& stream);
};

// Sets the header's second byte so that the two bytes pass the check.
void FixHeaderCheck(Bytes& s) {
    // Keeps the top three bits (level and preset-dictionary flag) and clears the five check bits.
    s[1] = static_cast<std::uint8_t>(s[1] & 0xE0);
    // Adds what makes the 16-bit header a multiple of 31: 0x78 with 0x9C masked to 0x80 gives
    // 30848, remainder 3, so 28 is added and 0x9C comes back.
    s[1] = static_cast<std::uint8_t>(s[1] + (31 - ((s[0] << 8) | s[1]) % 31) % 31);
}

class BodyInflaterDamageTest : public ::testing::TestWithParam<CDamageCase> {};

TEST_P(BodyInflaterDamageTest, IsABrokenStream) {
    Bytes stream = ZlibStream(TextBytes(5000));
    GetParam().edit(stream);
    OVFile::CBodyInflater inflater;
    // Whole input and output at once, so only the damage decides the outcome.
    EXPECT_EQ(StatusOf([&] { InflateInPieces(inflater, stream, 1 << 20, 1 << 20); }).status,
              VRAXV3_E_BROKEN_FILE);
}

// reserved_block_type sets the first deflate byte to a final block of the reserved block type 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, BodyInflaterDamageTest,
    ::testing::Values(CDamageCase{"checksum", [](Bytes& s) { s.back() ^= 1; }},
                      CDamageCase{"no_trailer", [](Bytes& s) { s.erase(s.end() - 4, s.end()); }},
                      CDamageCase{"half_trailer", [](Bytes& s) { s.erase(s.end() - 2, s.end()); }},
                      CDamageCase{"cut_data",
                                  [](Bytes& s) {
                                      s.erase(s.begin() + static_cast<std::ptrdiff_t>(s.size() / 2),
                                              s.end());
                                  }},
                      CDamageCase{"header_only", [](Bytes& s) { s.erase(s.begin() + 2, s.end()); }},
                      CDamageCase{"one_byte", [](Bytes& s) { s.erase(s.begin() + 1, s.end()); }},
                      CDamageCase{"header_check", [](Bytes& s) { s[1] ^= 1; }},
                      CDamageCase{"not_deflate",
                                  [](Bytes& s) {
                                      // The low four bits of the first byte give the compression
                                      // method, and 7 is not deflate.
                                      s[0] = 0x77;
                                      FixHeaderCheck(s);
                                  }},
                      CDamageCase{"window_too_large",
                                  [](Bytes& s) {
                                      // Keeps the deflate method but puts 8 in the high four bits,
                                      // a window larger than deflate allows.
                                      s[0] = 0x88;
                                      FixHeaderCheck(s);
                                  }},
                      CDamageCase{"preset_dictionary",
                                  [](Bytes& s) {
                                      // Sets the preset-dictionary flag, which must be rejected.
                                      s[1] |= 0x20;
                                      FixHeaderCheck(s);
                                  }},
                      CDamageCase{"reserved_block_type", [](Bytes& s) { s[2] = 0x07; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BodyInflater, IgnoresBytesAfterTheTrailerAndAcceptsSmallWindows) {
    const Bytes data = TextBytes(100000, 7);
    // Five bytes follow the trailer, and the output equals data only if inflation stops at the
    // trailer.
    Bytes stream = ZlibStream(data, 6, 9);
    stream.insert(stream.end(), {1, 2, 3, 4, 5});
    OVFile::CBodyInflater inflater;
    EXPECT_EQ(InflateInPieces(inflater, stream, 4096, 1 << 20), data);
}

} // namespace
