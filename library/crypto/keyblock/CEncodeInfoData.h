#pragma once
#include <cstdint>
#include <vector>

namespace VRAXLibV3::OVFile {

// The common head of a key block (the content cipher) and its method bytes.
struct CEncodeInfoData {
    static constexpr std::uint32_t HEAD_SIZE = 16;

    std::vector<std::uint8_t> methodBytes;
    std::uint32_t blockSize = 0;
    std::uint32_t keyLength = 0;
    std::uint32_t algorithm = 0;
    std::uint32_t mode = 0;

    // One of the content ciphers a container may use: AES-128/256, Blowfish-128/256/448 and
    // Camellia-128/256, each in CBC.
    bool IsAccepted() const;
    void Clear();
};

} // namespace VRAXLibV3::OVFile
