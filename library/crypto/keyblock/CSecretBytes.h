#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "library/utility/SecureWipe.h"

namespace VRAXLibV3::OVFile {

// A byte vector that held key material: zero-filled before its memory goes back. Sized once;
// it never grows, so no copy of the secret is left behind by a reallocation.
class CSecretBytes {
public:
    CSecretBytes() = default;
    explicit CSecretBytes(std::size_t size) : m_bytes(size) {}
    CSecretBytes(const std::uint8_t* data, std::size_t size) : m_bytes(data, data + size) {}
    explicit CSecretBytes(const std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}
    ~CSecretBytes() { Wipe(); }
    CSecretBytes(const CSecretBytes&) = delete;
    CSecretBytes& operator=(const CSecretBytes&) = delete;

    std::vector<std::uint8_t>& Get() { return m_bytes; }
    const std::vector<std::uint8_t>& Get() const { return m_bytes; }
    std::uint8_t* Data() { return m_bytes.data(); }
    const std::uint8_t* Data() const { return m_bytes.data(); }
    std::size_t Size() const { return m_bytes.size(); }
    bool Empty() const { return m_bytes.empty(); }

    void Wipe() { utility::SecureWipe(m_bytes); }

    // Wipes a vector the caller owns.
    static void Wipe(std::vector<std::uint8_t>& bytes) { utility::SecureWipe(bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace VRAXLibV3::OVFile
