#include "library/crypto/rsa/CRsaKeyInfoCodec.h"

#include "library/utility/SecureWipe.h"

namespace VRAXLibV3::EnDecrypt::Rsa {

namespace {

// The rsaEncryption AlgorithmIdentifier with NULL parameters.
constexpr std::uint8_t RSA_ENCRYPTION_ID[15] = {0x30, 0x0D, 0x06, 0x09, 0x2A, 0x86, 0x48, 0x86,
                                                0xF7, 0x0D, 0x01, 0x01, 0x01, 0x05, 0x00};
constexpr std::size_t ALGORITHM_ID_SIZE = sizeof(RSA_ENCRYPTION_ID);

constexpr std::uint8_t TAG_INTEGER = 0x02;
constexpr std::uint8_t TAG_OCTET_STRING = 0x04;
constexpr std::uint8_t TAG_SEQUENCE = 0x30;

// Bounds-checked forward reader; once a read fails, every later read fails too.
class CDerWalker {
public:
    explicit CDerWalker(const std::vector<std::uint8_t>& der) : m_der(der) {}

    bool Ok() const { return m_ok; }

    void Skip(std::size_t count) {
        if (!m_ok || count > m_der.size() - m_pos) {
            m_ok = false;
            return;
        }
        m_pos += count;
    }
    void SkipTag() { Skip(1); }

    // Short form, or long form with up to four length bytes; indefinite lengths fail.
    std::size_t ReadLength() {
        const int first = ReadByte();
        if (first < 0x80) {
            return m_ok ? static_cast<std::size_t>(first) : 0;
        }
        const int count = first & 0x7F;
        if (count == 0 || count > 4) {
            m_ok = false;
            return 0;
        }
        std::size_t length = 0;
        for (int i = 0; i < count; ++i) {
            length = (length << 8) | static_cast<std::size_t>(ReadByte());
        }
        return m_ok ? length : 0;
    }

    // An INTEGER without its sign byte. maxSize limits the value's length.
    void ReadInteger(std::vector<std::uint8_t>& out, std::size_t maxSize) {
        SkipTag();
        std::size_t length = ReadLength();
        if (!m_ok || length > m_der.size() - m_pos) {
            m_ok = false;
            return;
        }
        std::size_t start = m_pos;
        if (length > 0 && m_der[start] == 0) {
            ++start;
            --length;
        }
        if (length > maxSize) {
            m_ok = false;
            return;
        }
        out.assign(m_der.begin() + static_cast<std::ptrdiff_t>(start),
                   m_der.begin() + static_cast<std::ptrdiff_t>(start + length));
        m_pos = start + length;
    }

private:
    int ReadByte() {
        if (!m_ok || m_pos >= m_der.size()) {
            m_ok = false;
            return 0;
        }
        return m_der[m_pos++];
    }

    const std::vector<std::uint8_t>& m_der;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

std::size_t LengthSize(std::size_t length) {
    std::size_t size = 1;
    if (length >= 0x80) {
        for (std::size_t rest = length; rest != 0; rest >>= 8) {
            ++size;
        }
    }
    return size;
}

std::size_t TlvSize(std::size_t contentSize) {
    return 1 + LengthSize(contentSize) + contentSize;
}

// Index of the first significant byte.
std::size_t FirstSignificant(const std::vector<std::uint8_t>& v) {
    std::size_t i = 0;
    while (i < v.size() && v[i] == 0) {
        ++i;
    }
    return i;
}

// Content length of the minimal INTEGER encoding of an unsigned value.
std::size_t IntegerContentSize(const std::vector<std::uint8_t>& v) {
    const std::size_t first = FirstSignificant(v);
    if (first == v.size()) {
        return 1;
    }
    return v.size() - first + ((v[first] & 0x80) ? 1 : 0);
}

void AppendHeader(std::vector<std::uint8_t>& out, std::uint8_t tag, std::size_t length) {
    out.push_back(tag);
    if (length < 0x80) {
        out.push_back(static_cast<std::uint8_t>(length));
        return;
    }
    const std::size_t count = LengthSize(length) - 1;
    out.push_back(static_cast<std::uint8_t>(0x80 | count));
    for (std::size_t i = count; i-- > 0;) {
        out.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    }
}

void AppendInteger(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& v) {
    const std::size_t contentSize = IntegerContentSize(v);
    AppendHeader(out, TAG_INTEGER, contentSize);
    const std::size_t first = FirstSignificant(v);
    if (first == v.size()) {
        out.push_back(0);
        return;
    }
    if (v[first] & 0x80) {
        out.push_back(0);
    }
    out.insert(out.end(), v.begin() + static_cast<std::ptrdiff_t>(first), v.end());
}

// Hands a finished encoding to the caller, wiping whatever the caller's vector held.
void Deliver(std::vector<std::uint8_t>& built, std::vector<std::uint8_t>& der) {
    WipeBytes(der);
    der.swap(built);
}

} // namespace

void WipeBytes(std::vector<std::uint8_t>& v) {
    utility::SecureWipe(v);
}

CRsaKeyInfoCodec::~CRsaKeyInfoCodec() {
    Clear();
}

void CRsaKeyInfoCodec::Clear() {
    for (auto* v : {&m_modulus, &m_publicExponent, &m_privateExponent, &m_prime1, &m_prime2,
                    &m_exponent1, &m_exponent2, &m_coefficient}) {
        WipeBytes(*v);
    }
}

bool CRsaKeyInfoCodec::DecodePublicKey(const std::vector<std::uint8_t>& der) {
    Clear();
    CDerWalker walker(der);
    walker.SkipTag();
    walker.ReadLength();
    walker.ReadInteger(m_modulus, MAX_MODULUS_BYTES);
    walker.ReadInteger(m_publicExponent, 4);
    if (!walker.Ok() || m_modulus.empty() || m_publicExponent.empty()) {
        Clear();
        return false;
    }
    return true;
}

bool CRsaKeyInfoCodec::DecodePrivateKey(const std::vector<std::uint8_t>& der) {
    Clear();
    CDerWalker walker(der);
    walker.SkipTag(); // PrivateKeyInfo SEQUENCE
    walker.ReadLength();
    walker.SkipTag(); // version INTEGER, then the AlgorithmIdentifier and the OCTET STRING tag
    walker.Skip(walker.ReadLength());
    walker.Skip(ALGORITHM_ID_SIZE + 1);
    walker.ReadLength();
    walker.SkipTag(); // RSAPrivateKey SEQUENCE
    walker.ReadLength();
    walker.SkipTag(); // its version INTEGER
    walker.Skip(walker.ReadLength());
    walker.ReadInteger(m_modulus, MAX_MODULUS_BYTES);
    const std::size_t n = m_modulus.size();
    walker.ReadInteger(m_publicExponent, 4);
    walker.ReadInteger(m_privateExponent, n);
    walker.ReadInteger(m_prime1, n / 2);
    walker.ReadInteger(m_prime2, n / 2);
    walker.ReadInteger(m_exponent1, n / 2);
    walker.ReadInteger(m_exponent2, n / 2);
    walker.ReadInteger(m_coefficient, n / 2);
    if (!walker.Ok() || n == 0 || m_publicExponent.empty() || m_privateExponent.empty()) {
        Clear();
        return false;
    }
    return true;
}

bool CRsaKeyInfoCodec::EncodePublicKey(std::vector<std::uint8_t>& der) const {
    if (m_modulus.empty() || m_publicExponent.empty()) {
        return false;
    }
    const std::size_t content =
        TlvSize(IntegerContentSize(m_modulus)) + TlvSize(IntegerContentSize(m_publicExponent));
    std::vector<std::uint8_t> built;
    built.reserve(TlvSize(content));
    AppendHeader(built, TAG_SEQUENCE, content);
    AppendInteger(built, m_modulus);
    AppendInteger(built, m_publicExponent);
    Deliver(built, der);
    return true;
}

bool CRsaKeyInfoCodec::EncodePrivateKey(std::vector<std::uint8_t>& der) const {
    const std::vector<std::uint8_t> zero;
    const std::vector<std::uint8_t>* inner[] = {
        &zero,     &m_modulus,   &m_publicExponent, &m_privateExponent, &m_prime1,
        &m_prime2, &m_exponent1, &m_exponent2,      &m_coefficient};
    if (m_modulus.empty() || m_publicExponent.empty() || m_privateExponent.empty()) {
        return false;
    }
    std::size_t innerContent = 0;
    for (const auto* v : inner) {
        innerContent += TlvSize(IntegerContentSize(*v));
    }
    const std::size_t octetContent = TlvSize(innerContent);
    const std::size_t outerContent =
        TlvSize(IntegerContentSize(zero)) + ALGORITHM_ID_SIZE + TlvSize(octetContent);

    // Reserved up front so that no partial copy of the key is left behind by a reallocation.
    std::vector<std::uint8_t> built;
    built.reserve(TlvSize(outerContent));
    AppendHeader(built, TAG_SEQUENCE, outerContent);
    AppendInteger(built, zero);
    built.insert(built.end(), std::begin(RSA_ENCRYPTION_ID), std::end(RSA_ENCRYPTION_ID));
    AppendHeader(built, TAG_OCTET_STRING, octetContent);
    AppendHeader(built, TAG_SEQUENCE, innerContent);
    for (const auto* v : inner) {
        AppendInteger(built, *v);
    }
    Deliver(built, der);
    return true;
}

} // namespace VRAXLibV3::EnDecrypt::Rsa
