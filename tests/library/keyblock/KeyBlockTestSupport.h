#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "library/engine/IArchiveFile.h"
#include "library/utility/CObjectRelease.h"
#include "tests/support/CContainerWriter.h"
#include "tests/support/TestBytes.h"

namespace tivorn::test {

// One RSA key pair in the encodings the key blocks use.
struct CRsaPair {
    Bytes publicDer;  // RSAPublicKey
    Bytes privateDer; // PKCS #8 PrivateKeyInfo
};

// Two fixed pairs made once per test program (making keys is slow).
const CRsaPair& RecipientKey();
const CRsaPair& OtherKey();

// This machine and user's unique information, from the installed generator.
Bytes ThisMachineInformation();

// While it lives, the installed unique-information generator yields the given value (empty:
// no generator at all); the previous creator comes back afterwards.
class CScopedUniqueInformation {
public:
    explicit CScopedUniqueInformation(Bytes information);
    ~CScopedUniqueInformation();
    CScopedUniqueInformation(const CScopedUniqueInformation&) = delete;
    CScopedUniqueInformation& operator=(const CScopedUniqueInformation&) = delete;

private:
    VRAXLibV3::utility::IObject* m_previous;
};

// The content ciphers a container may use.
struct CCipherCase {
    const char* name;
    std::uint32_t algorithm;
    std::uint32_t keyLength;
};
extern const CCipherCase kCiphers[7];

// A container written to a temporary folder and opened as an archive file.
class CKeyBlockContainer {
public:
    CKeyBlockContainer(CContainerWriter writer);
    VRAXLibV3::VRAX::IArchiveFile& File() { return *m_file.Get(); }
    const Bytes& ContentKey() const { return m_writer.UsedContentKey(); }
    const CTempDir& Dir() const { return m_dir; }
    // The status of one operation on the archive file, as the library's interface reports it.
    std::uint32_t Call(const std::function<void(VRAXLibV3::VRAX::IArchiveFile&)>& op);

private:
    CContainerWriter m_writer;
    CTempDir m_dir;
    VRAXLibV3::utility::CObjectRelease<VRAXLibV3::VRAX::IArchiveFile*> m_file;
};

// A writer with one content cipher and the given key blocks.
CContainerWriter KeyBlockWriter(std::uint32_t algorithm, std::uint32_t keyLength,
                                std::vector<std::shared_ptr<IKeyBlockWriter>> blocks);

} // namespace tivorn::test
