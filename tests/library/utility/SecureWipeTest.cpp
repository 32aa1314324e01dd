#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "library/utility/SecureWipe.h"

using namespace VRAXLibV3::utility;

namespace {

bool AllZero(const std::uint8_t* block, std::size_t size) {
    return std::all_of(block, block + size, [](std::uint8_t b) { return b == 0; });
}

// Bytes a shrunk size no longer covers held the secret too: the whole capacity is wiped, also
// when the scope is left by an exception.
TEST(SecureWipe, VectorLosesEveryByteOfItsCapacity) {
    std::vector<std::uint8_t> secret(64, 0xA5);
    secret.resize(8);
    const std::uint8_t* block = secret.data();
    SecureWipe(secret);
    EXPECT_TRUE(secret.empty());
    ASSERT_EQ(secret.data(), block); // still the same allocation
    EXPECT_TRUE(AllZero(block, 64));

    std::vector<std::uint8_t> key(32, 0x5A);
    const std::uint8_t* keyBlock = key.data();
    try {
        const TWipeOnExit wipe(key);
        throw std::runtime_error("failed operation");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(key.empty());
    EXPECT_TRUE(AllZero(keyBlock, 32));

    SecureWipe(nullptr, 0); // nothing to do, no fault
}

TEST(SecureWipe, EqualConstantTimeComparesEveryByte) {
    const std::uint8_t a[] = {1, 2, 3, 4};
    const struct {
        std::uint8_t other[4];
        std::size_t length;
        bool equal;
    } cases[] = {
        {{1, 2, 3, 4}, 4, true}, {{1, 2, 3, 5}, 4, false}, {{0, 2, 3, 4}, 4, false},
        {{1, 2, 3, 5}, 3, true}, {{9, 9, 9, 9}, 0, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EqualConstantTime(a, c.other, c.length), c.equal);
    }
}

} // namespace
