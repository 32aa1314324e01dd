/*
 * Checks how a machine fingerprint is derived. CInformationItems turns fixed items into an MD5
 * digest, CGeneratorPosixImpl collects those items on POSIX and reads a machine id, and the
 * factory's generator combines both. The tests rebuild the digest input themselves with AddLe32,
 * AddText and Md5 to pin the exact byte layout.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "library/crypto/uniqueinfo/CFactory.h"
#include "library/crypto/uniqueinfo/CInformationItems.h"
#include "library/crypto/uniqueinfo/posix/CGeneratorPosixImpl.h"
#include "library/utility/CObjectRelease.h"
#include "tests/support/LibraryFixture.h"

using namespace VRAXLibV3;
using namespace VRAXLibV3::UniqueInformation;
using Bytes = std::vector<std::uint8_t>;
using Address = CInformationItems::Address;

namespace {

// The size output is ignored; an MD5 digest is 16 bytes.
Bytes Md5(const Bytes& data) {
    Bytes out(16);
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), out.data(), &size, EVP_md5(), nullptr);
    return out;
}

// Little-endian: 0x12345678 becomes 78 56 34 12.
void AddLe32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

// Only the characters are appended: no length prefix, no terminator.
void AddText(Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

} // namespace

// Addresses are added byte by byte modulo 256 and printed as uppercase hex separated by spaces.
// For example, 0x55 + 0xFF = 0x154 gives 54, and in the last case 0xFF + 0x01 + 0x00 gives 00. No
// adapters give an empty string.
TEST(UniqueInformation, AdapterTextSumsAddressesPositionByPosition) {
    const struct {
        std::vector<Address> adapters;
        std::string text;
    } cases[] = {
        {{}, ""},
        {{{0x0A, 0x0B, 0x0C, 0xD0, 0xE0, 0xF0}}, "0A 0B 0C D0 E0 F0"},
        {{{0x00, 0x11, 0x22, 0x33, 0x44, 0x55}, {0x01, 0x01, 0x01, 0x01, 0x01, 0xFF}},
         "01 12 23 34 45 54"},
        {{{0xFF, 0xFF, 0, 0, 0, 0}, {0x01, 0xFF, 0, 0, 0, 0}, {0x00, 0x02, 0, 0, 0, 1}},
         "00 00 00 00 00 01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CInformationItems::AdapterText(c.adapters), c.text);
    }
}

TEST(UniqueInformation, DigestOfFixedItemsInOrderSkippingEmptyOnes) {
    tivorn::test::EnsureLibrary();
    CInformationItems full;
    full.platformId = 2;
    full.majorVersion = 6;
    full.minorVersion = 1;
    full.productId = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
    full.volumeSerial = 0x12345678;
    full.userIdentity = "S-1-22-1-1000";
    full.adapters = {{0x00, 0x11, 0x22, 0x33, 0x44, 0x55}, {0x01, 0x01, 0x01, 0x01, 0x01, 0xFF}};

    CInformationItems bare = full;
    bare.productId.clear();
    bare.userIdentity.clear();
    bare.adapters.clear();

    const struct {
        const char* name;
        const CInformationItems& items;
        std::string product, user, adapters;
    } cases[] = {
        {"full", full, full.productId, full.userIdentity, "01 12 23 34 45 54"},
        {"bare", bare, "", "", ""},
    };
    // The order is platform, major, minor, product, volume serial, user, adapters. In the bare
    // case the empty strings add no bytes at all.
    for (const auto& c : cases) {
        Bytes input;
        AddLe32(input, c.items.platformId);
        AddLe32(input, c.items.majorVersion);
        AddLe32(input, c.items.minorVersion);
        AddText(input, c.product);
        AddLe32(input, c.items.volumeSerial);
        AddText(input, c.user);
        AddText(input, c.adapters);
        Bytes digest;
        ASSERT_TRUE(c.items.ComputeDigest(digest)) << c.name;
        EXPECT_EQ(digest, Md5(input)) << c.name;
    }
}

TEST(UniqueInformation, GeneratorHashesThisMachinesItems) {
    tivorn::test::EnsureLibrary();
    utility::CObjectRelease<IGenerator*> generator(CFactory::NewGenerator());
    ASSERT_TRUE(generator);
    Bytes information;
    // Information is only available after Generate.
    EXPECT_FALSE(generator->GetInformation(information));
    ASSERT_TRUE(generator->Generate());
    ASSERT_TRUE(generator->GetInformation(information));
    EXPECT_EQ(information.size(), 16u);

    const CInformationItems items = CGeneratorPosixImpl::CollectItems();
    EXPECT_EQ(items.platformId, 2u);
    // The user identity is built from the effective user id.
    EXPECT_EQ(items.userIdentity, "S-1-22-1-" + std::to_string(::geteuid()));
    Bytes expected;
    ASSERT_TRUE(items.ComputeDigest(expected));
    EXPECT_EQ(information, expected);

    // Another generator on the same machine and account gives the same value.
    utility::CObjectRelease<IGenerator*> again(CFactory::NewGenerator());
    Bytes second;
    ASSERT_TRUE(again->Generate());
    ASSERT_TRUE(again->GetInformation(second));
    EXPECT_EQ(second, information);
}

TEST(UniqueInformation, MachineIdIsTheFirstLine) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("tivorn-machine-id-" + std::to_string(::getpid()));
    const struct {
        std::string content, id;
    } cases[] = {
        {"4c4c4544004d3510\n", "4c4c4544004d3510"},
        {"4c4c4544004d3510", "4c4c4544004d3510"},
        {std::string("ab\0cd\n", 6), "ab"},
        {"\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before it is read.
        std::ofstream(path, std::ios::binary) << c.content;
        EXPECT_EQ(CGeneratorPosixImpl::ReadMachineId(path.string()), c.id);
    }
    std::filesystem::remove(path);
    // A missing file gives an empty id, as an empty file does.
    EXPECT_EQ(CGeneratorPosixImpl::ReadMachineId(path.string()), "");
}
