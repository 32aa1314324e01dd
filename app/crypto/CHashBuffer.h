#pragma once
#include <cstddef>
#include <cstdint>
#include <new>

#include "app/crypto/CHashCryptoAPISHA256Impl.h"
#include "app/crypto/HashValue.h"
#include "app/crypto/SecureValue.h"
#include "library/utility/SecureWipe.h"

namespace secure {

// A secret that only needs verifying, kept as its SHA-256 digest (32 bytes) or empty.
template <class TValue> class CHashBuffer {
public:
    using value_type = TValue;
    using char_type = typename TValue::value_type;

    CHashBuffer() : m_hash(Crypto::CHashCryptoAPISHA256Impl::Create()) {
        if (!m_hash) {
            throw std::bad_alloc();
        }
    }
    CHashBuffer(const CHashBuffer& other) : m_digest(other.m_digest) {
        m_hash.Share(other.m_hash.Get());
    }
    CHashBuffer& operator=(const CHashBuffer& other) {
        m_digest = other.m_digest;
        return *this;
    }
    virtual ~CHashBuffer() = default;

    // The digest arrives as it is (from a document's hex text).
    void SetDigest(const std::uint8_t* digest, std::size_t length) {
        m_digest.assign(digest, digest + length);
    }
    template <class TBytes> void SetDigest(const TBytes& digest) {
        SetDigest(digest.data(), digest.size());
    }
    const STL::bytes& GetDigest() const { return m_digest; }
    bool IsEmpty() const { return m_digest.empty(); }

    // Stores the digest of value (empty for an empty value); false when hashing fails.
    bool Set(const TValue& value) {
        m_digest.clear();
        return value.empty() || Digest(value.data(), value.size(), m_digest);
    }

    // An empty candidate matches only an empty digest; otherwise the candidate's digest must
    // equal the stored one, compared in constant time.
    bool Compare(const TValue& candidate) const {
        return Compare(candidate.data(), candidate.size());
    }
    bool Compare(const char_type* candidate, std::size_t length) const {
        if (length == 0) {
            return m_digest.empty();
        }
        STL::bytes digest;
        if (!Digest(candidate, length, digest)) {
            digest.clear();
        }
        return !digest.empty() && digest.size() == m_digest.size() &&
               VRAXLibV3::utility::EqualConstantTime(digest.data(), m_digest.data(), digest.size());
    }

private:
    bool Digest(const char_type* value, std::size_t length, STL::bytes& out) const {
        STL::bytes bytes;
        detail::ValueToBytes(value, length, bytes);
        return Crypto::GetHashValue(m_hash.Get(), bytes.data(), bytes.size(), out);
    }

    mutable utility::CObjectRelease<Crypto::IHash*> m_hash;
    STL::bytes m_digest;
};

using CWStringHashBuffer = CHashBuffer<STL::wstring>;

} // namespace secure
