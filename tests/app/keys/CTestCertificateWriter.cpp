/*
 * Implements the test certificate builder. The constructor fills in fixed key bytes, a PIN digest
 * and a password digest. Document renders each set field into the certificate's XML layout and
 * leaves out unset ones, and Write encrypts that text into a file through WriteDocument. Keys are
 * kept as hex of their encryption under the key-pair memory key and IV, and the PIN and password
 * as hex SHA-256 digests, so tests can change any text field before writing.
 */
#include "tests/app/keys/CTestCertificateWriter.h"

#include <openssl/sha.h>

#include "app/crypto/CEncryptBuffer.h"
#include "app/crypto/HexString.h"
#include "app/crypto/ProgramKeys.h"
#include "library/utility/StringConvert.h"
#include "tests/app/settings/DocumentFileSupport.h"

namespace tivorn::test {

namespace {

// Returns hex text of plain encrypted with the key-pair memory key and IV, the form the public and
// private elements carry.
std::string MemoryCipherHex(const std::vector<std::uint8_t>& plain) {
    secure::CByteEncryptBuffer buffer;
    buffer.SetKey(VRAX::ProgramKeys::PAIR_KEY_MEMORY_KEY, 32);
    buffer.SetIV(VRAX::ProgramKeys::PAIR_KEY_MEMORY_IV, 16);
    buffer.Set(secure::STL::bytes(plain.begin(), plain.end()));
    return Crypto::BytesToHexA(buffer.GetEncryptedData());
}

// An unset optional writes no line at all, which is how tests remove an element; an empty string
// still writes an empty element such as "<public></public>". Text goes in as is, without XML
// escaping.
void Element(std::string& out, const char* indent, const char* name,
             const std::optional<std::string>& text) {
    if (text) {
        out += std::string(indent) + "<" + name + ">" + *text + "</" + name + ">\n";
    }
}

} // namespace

secure::STL::bytes Sha256(const std::uint8_t* data, std::size_t length) {
    // SHA256_DIGEST_LENGTH is 32, so the digest is always 32 bytes.
    secure::STL::bytes digest(SHA256_DIGEST_LENGTH);
    SHA256(data, length, digest.data());
    return digest;
}

CTestCertificate::CTestCertificate() {
    // KeyTest expects the four private bytes 0x30, 0x03, 0x04, 0x05 back after a successful read.
    SetKeys({0x30, 0x01, 0x02}, {0x30, 0x03, 0x04, 0x05});
    SetPin(L"0472");
    const std::uint8_t seed[] = {'i', 's', 's', 'u', 'e', 'd'};
    // The password is the hex digest of the six ASCII bytes of "issued".
    password = Crypto::BytesToHexA(Sha256(seed, sizeof(seed)));
}

void CTestCertificate::SetKeys(const std::vector<std::uint8_t>& publicDer,
                               const std::vector<std::uint8_t>& privateDer) {
    publicKey = MemoryCipherHex(publicDer);
    privateKey = MemoryCipherHex(privateDer);
}

void CTestCertificate::SetPin(const std::wstring& pin) {
    // Each character becomes two bytes, so "0472" is hashed as 8 bytes.
    const std::vector<std::uint8_t> units = VRAXLibV3::utility::ToUtf16LE(pin);
    passcode = Crypto::BytesToHexA(Sha256(units.data(), units.size()));
}

std::string CTestCertificate::Document() const {
    // The version and type attributes are written only when set.
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<key";
    if (version) {
        out += " version=\"" + *version + "\"";
    }
    if (type) {
        out += " type=\"" + *type + "\"";
    }
    out += ">\n  <pairKey>\n";
    Element(out, "    ", "time", time);
    Element(out, "    ", "public", publicKey);
    Element(out, "    ", "private", privateKey);
    out += "  </pairKey>\n  <property>\n";
    Element(out, "    ", "name", name);
    out += "    <keyPasscode>\n";
    Element(out, "      ", "use", use);
    Element(out, "      ", "passcode", passcode);
    out += "    </keyPasscode>\n";
    Element(out, "    ", "password", password);
    out += "  </property>\n</key>\n";
    return out;
}

void CTestCertificate::Write(const std::wstring& path, const secure::STL::bytes& key) const {
    // ASSERT_EQ inside a void helper returns from Write only, so the calling test keeps running
    // after a wrong key length.
    ASSERT_EQ(key.size(), 32u);
    WriteDocument(path, key.data(), VRAX::ProgramKeys::KEY_FILE_IV, Document());
}

} // namespace tivorn::test
