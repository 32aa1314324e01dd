#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/crypto/CCryptoFile.h"
#include "app/crypto/IDeserializer.h"
#include "app/crypto/ISerializer.h"
#include "tests/app/crypto/AppCryptoTestSupport.h"

// Encrypted documents written and read around the application's own XML code, so tests can
// look at what it wrote and hand it documents it would never write.
namespace tivorn::test {

using appcrypto::test::CTemporaryFolder;

class CTextSerializer : public IO::ISerializer {
public:
    explicit CTextSerializer(std::string text) : m_text(std::move(text)) {}
    void Serialize(IO::IStreamWriter& writer) override {
        writer.Write(m_text.data(), m_text.size());
    }

private:
    std::string m_text;
};

class CTextDeserializer : public IO::IDeserializer {
public:
    void Deserialize(IO::IStreamReader& reader) override {
        char piece[512];
        for (std::size_t n; (n = reader.Read(piece, sizeof(piece))) != 0;) {
            text.append(piece, n);
        }
    }
    std::string text;
};

// Writes text as the payload of an encrypted file under key and IV.
inline void WriteDocument(const std::wstring& path, const std::uint8_t* key, const std::uint8_t* iv,
                          const std::string& text) {
    VRAX::IO::CCryptoFile file(path, 1);
    ASSERT_TRUE(file.SetKey(key, 32, iv, 16));
    CTextSerializer serializer(text);
    file.Write(serializer);
}

// The payload of an encrypted file under key and IV.
inline std::string ReadDocument(const std::wstring& path, const std::uint8_t* key,
                                const std::uint8_t* iv) {
    VRAX::IO::CCryptoFile file(path, 1);
    EXPECT_TRUE(file.SetKey(key, 32, iv, 16));
    CTextDeserializer deserializer;
    file.Read(deserializer);
    return deserializer.text;
}

} // namespace tivorn::test
