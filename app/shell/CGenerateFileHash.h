#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "app/shell/CExtractFrontEnd.h"

namespace VRAX::PortableTivorn {

// Hashes one key file through a worker session that the front end runs to its end. A failure
// or cancel is shown through the front end.
class CGenerateFileHash {
public:
    explicit CGenerateFileHash(std::chrono::milliseconds tick = std::chrono::milliseconds(1000))
        : m_tick(tick) {}

    // True with the hash; false after the message was shown.
    bool Run(const std::wstring& path, const CExtractFrontEnd& frontEnd,
             std::vector<std::uint8_t>& hash);

private:
    std::chrono::milliseconds m_tick;
};

} // namespace VRAX::PortableTivorn
