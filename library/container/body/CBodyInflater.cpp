#include "library/container/body/CBodyInflater.h"

#include <algorithm>
#include <isa-l/igzip_lib.h>
#include <limits>

#include "library/container/format/CException.h"

namespace VRAXLibV3::OVFile {

namespace {

// zlib's header rules: deflate, a window of at most 32 KiB, no preset dictionary, and the
// two bytes a multiple of 31 as a big-endian number.
bool IsValidHeader(std::uint8_t cmf, std::uint8_t flg) {
    return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && (flg & 0x20) == 0 &&
           ((static_cast<unsigned>(cmf) << 8) | flg) % 31 == 0;
}

} // namespace

CBodyInflater::CBodyInflater() : m_state(std::make_unique<inflate_state>()) {
    Reset();
}

CBodyInflater::~CBodyInflater() = default;

void CBodyInflater::Reset() {
    isal_inflate_init(m_state.get());
    m_state->crc_flag = ISAL_ZLIB_NO_HDR_VER; // raw deflate, then the Adler-32 trailer checked
    m_headerSize = 0;
    m_finished = false;
}

bool CBodyInflater::Inflate(const std::uint8_t*& in, std::size_t& inSize, std::uint8_t*& out,
                            std::size_t& outSize, bool lastInput) {
    while (m_headerSize < sizeof m_header && inSize != 0) {
        m_header[m_headerSize++] = *in++;
        --inSize;
        if (m_headerSize == sizeof m_header && !IsValidHeader(m_header[0], m_header[1])) {
            ThrowException(OVFILE_E_FORMAT);
        }
    }
    if (m_headerSize < sizeof m_header) {
        if (lastInput) {
            ThrowException(OVFILE_E_FORMAT); // not even a header
        }
        return false;
    }
    if (m_finished) {
        return true;
    }
    // The decoder counts in 32 bits: feed it at most that much at a time.
    constexpr std::size_t MAX_STEP = std::numeric_limits<std::uint32_t>::max();
    for (;;) {
        const auto inStep = static_cast<std::uint32_t>(std::min(inSize, MAX_STEP));
        const auto outStep = static_cast<std::uint32_t>(std::min(outSize, MAX_STEP));
        m_state->next_in = const_cast<std::uint8_t*>(in);
        m_state->avail_in = inStep;
        m_state->next_out = out;
        m_state->avail_out = outStep;
        const int result = isal_inflate(m_state.get());
        const std::size_t used = inStep - m_state->avail_in;
        const std::size_t made = outStep - m_state->avail_out;
        in += used;
        inSize -= used;
        out += made;
        outSize -= made;
        if (result != ISAL_DECOMP_OK) {
            ThrowException(OVFILE_E_FORMAT);
        }
        if (m_state->block_state == ISAL_BLOCK_FINISH) {
            m_finished = true;
            return true;
        }
        if (outSize == 0) {
            return false; // room is needed first
        }
        if (inSize == 0) {
            if (lastInput) {
                ThrowException(OVFILE_E_FORMAT); // the stream ends before its trailer
            }
            return false; // input is needed
        }
        if (used == 0 && made == 0) {
            ThrowException(OVFILE_E_FORMAT); // no progress with both sides open
        }
    }
}

} // namespace VRAXLibV3::OVFile
