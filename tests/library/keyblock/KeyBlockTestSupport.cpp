/*
 * Support for the key-block tests: two RSA key pairs made once per program, this machine's unique
 * information, a scoped override of the unique-information generator, the cipher table and a
 * container that is written and then opened through the library. CScopedUniqueInformation swaps
 * the factory's generator creator for a fixed one and puts the previous creator back when
 * destroyed; CFixedCreator makes CFixedGenerator objects that always report the stored bytes.
 * CKeyBlockContainer builds and opens its container on construction, and every later operation
 * goes through Call, which returns the interface status.
 */
#include "tests/library/keyblock/KeyBlockTestSupport.h"

#include <gtest/gtest.h>

#include "library/core/CFactory.h"
#include "library/core/ObjectCall.h"
#include "library/crypto/rsa/CFactory.h"
#include "library/crypto/uniqueinfo/CFactory.h"
#include "library/utility/CObjectImpl.h"
#include "library/utility/StringConvert.h"
#include "tests/support/LibraryFixture.h"

using namespace VRAXLibV3;

namespace tivorn::test {

namespace {

CRsaPair MakePair() {
    EnsureLibrary();
    utility::CObjectRelease<EnDecrypt::Rsa::IKeyGenerator*> generator(
        EnDecrypt::CFactory::NewRsaKeyGenerator());
    CRsaPair pair;
    // Failures are reported through EXPECT, which does not stop the test, so a failed step returns
    // a pair with empty encodings.
    EXPECT_TRUE(generator->GenerateKey(2048));
    EXPECT_TRUE(generator->ExportPublicKey(pair.publicDer));
    EXPECT_TRUE(generator->ExportPrivateKey(pair.privateDer));
    return pair;
}

} // namespace

const CRsaPair& RecipientKey() {
    // The function-local static makes the pair on first use and returns the same pair afterwards;
    // OtherKey has its own static and its own MakePair call.
    static const CRsaPair pair = MakePair();
    return pair;
}

const CRsaPair& OtherKey() {
    static const CRsaPair pair = MakePair();
    return pair;
}

Bytes ThisMachineInformation() {
    EnsureLibrary();
    utility::CObjectRelease<UniqueInformation::IGenerator*> generator(
        UniqueInformation::CFactory::NewGenerator());
    Bytes u;
    // If a step fails the later ones are skipped and u may come back empty; the test is marked
    // failed but the value is still returned.
    EXPECT_TRUE(generator && generator->Generate() && generator->GetInformation(u));
    return u;
}

namespace {

class CFixedGenerator final : public UniqueInformation::IGenerator,
                              public utility::CObjectImpl<CFixedGenerator> {
public:
    explicit CFixedGenerator(Bytes information) : m_information(std::move(information)) {}
    VRAX_IMPLEMENT_REFCOUNT(CFixedGenerator)
    bool Generate() override { return true; }
    bool GetInformation(std::vector<std::uint8_t>& out) override {
        out = m_information;
        return true;
    }

private:
    Bytes m_information;
};

class CFixedCreator final : public UniqueInformation::IGeneratorCreator,
                            public utility::CObjectImpl<CFixedCreator> {
public:
    explicit CFixedCreator(Bytes information) : m_information(std::move(information)) {}
    VRAX_IMPLEMENT_REFCOUNT(CFixedCreator)
    UniqueInformation::IGenerator* CreateGenerator() override {
        // Each call makes a new generator with its own copy of the bytes.
        auto* generator = new CFixedGenerator(m_information);
        generator->AddRef();
        return generator;
    }

private:
    Bytes m_information;
};

} // namespace

CScopedUniqueInformation::CScopedUniqueInformation(Bytes information) {
    EnsureLibrary();
    auto& holder = UniqueInformation::CFactory::Get().m_generatorCreator;
    // The current creator is detached and kept in m_previous; the destructor resets the holder to
    // it.
    m_previous = holder.Detach();
    // Empty information leaves the holder empty, so while this object lives no generator is
    // installed.
    if (!information.empty()) {
        auto* creator = new CFixedCreator(std::move(information));
        creator->AddRef();
        holder.Reset(creator);
    }
}

CScopedUniqueInformation::~CScopedUniqueInformation() {
    // The holder gets back the creator kept at construction, which may be null, in place of the
    // fixed one.
    UniqueInformation::CFactory::Get().m_generatorCreator.Reset(
        static_cast<UniqueInformation::IGeneratorCreator*>(m_previous));
}

// Algorithm 2 pairs with the AES sizes, 4 with Blowfish and 6 with Camellia, each with its key
// length in bytes.
const CCipherCase kCiphers[7] = {
    {"Aes128", 2, 16},      {"Aes256", 2, 32},      {"Blowfish128", 4, 16}, {"Blowfish256", 4, 32},
    {"Blowfish448", 4, 56}, {"Camellia128", 6, 16}, {"Camellia256", 6, 32},
};

// Each container holds one file, a.txt with the five bytes of hello, so every test has content to
// decrypt.
CContainerWriter KeyBlockWriter(std::uint32_t algorithm, std::uint32_t keyLength,
                                std::vector<std::shared_ptr<IKeyBlockWriter>> blocks) {
    CContainerWriter writer;
    writer.algorithm = algorithm;
    writer.keyLength = keyLength;
    writer.keyBlocks = std::move(blocks);
    CWriterItem item;
    item.name = L"a.txt";
    item.content = {'h', 'e', 'l', 'l', 'o'};
    writer.items.push_back(item);
    return writer;
}

CKeyBlockContainer::CKeyBlockContainer(CContainerWriter writer) : m_writer(std::move(writer)) {
    EnsureLibrary();
    // The container is written to c.qbox and opened through Call, so an open failure shows as a
    // failed expectation rather than an exception.
    const std::string path = m_dir.Write("c.qbox", m_writer.Build());
    m_file.Reset(VRAX::CFactory::NewArchiveFile());
    const std::wstring wide = utility::FromUtf8(path);
    EXPECT_EQ(VRAXV3_OK, Call([&](VRAX::IArchiveFile& f) { f.Open(wide.c_str()); }));
}

std::uint32_t CKeyBlockContainer::Call(const std::function<void(VRAX::IArchiveFile&)>& op) {
    // CallObject runs op on the file object and returns the status the library's interface would
    // report for it.
    return VRAX::CallObject(m_file.Get(), [&] { op(*m_file.Get()); });
}

} // namespace tivorn::test
