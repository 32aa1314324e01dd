// CBC decryption split into ranges on two threads gives the one-thread result.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <vector>

#include "library/container/body/CPartRunnerThread.h"
#include "library/container/read/CContentCipher.h"
#include "library/crypto/endecrypt/CChainModeCBCImp.h"

using namespace VRAXLibV3;
using namespace VRAXLibV3::OVFile;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reproducible bytes from a seeded generator, keeping the low 8 bits of each draw.
Bytes Random(std::size_t size, std::uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes out(size);
    for (auto& b : out) {
        b = static_cast<std::uint8_t>(rng());
    }
    return out;
}

// Minimal CBC header for CContentCipher: 8-byte blocks for Blowfish, 16 for the other algorithms.
CEncodeInfoData Head(std::uint32_t algorithm, std::uint32_t keyLength) {
    CEncodeInfoData head;
    head.algorithm = algorithm;
    head.keyLength = keyLength;
    head.blockSize = algorithm == ENDECRYPT_ALG_BLOWFISH ? 8 : 16;
    head.mode = ENDECRYPT_MODE_CBC;
    return head;
}

} // namespace

// Each case decrypts a message in calls of the given block counts, once in one thread and once
// split; the chain must carry over from one split call to the next.
TEST(PartDecryption, EqualsOneThreadForEveryCallLength) {
    struct SCase {
        const char* name;
        std::uint32_t algorithm;
        std::uint32_t keyLength;
        std::vector<std::size_t> calls; // blocks per call
    };
    // Call lengths straddle MAX_PARTS: fewer blocks than parts, one block per part, exact
    // multiples, remainders of 7, and a 4099-block call whose last ciphertext block must carry
    // over into the next call.
    const SCase cases[] = {
        {"one block", ENDECRYPT_ALG_CAMELLIA, 32, {1}},
        {"fewer blocks than parts", ENDECRYPT_ALG_CAMELLIA, 32, {5, 3}},
        {"one block per part", ENDECRYPT_ALG_BLOWFISH, 56, {CChainModeCBCImp::MAX_PARTS}},
        {"even split", ENDECRYPT_ALG_CAMELLIA, 32, {CChainModeCBCImp::MAX_PARTS * 64}},
        {"uneven split", ENDECRYPT_ALG_BLOWFISH, 56, {CChainModeCBCImp::MAX_PARTS * 64 + 7}},
        {"uneven then even", ENDECRYPT_ALG_BLOWFISH, 8, {4099, 8192, 1}},
        {"AES uneven", ENDECRYPT_ALG_AES, 16, {1000, 17}},
    };
    // One runner serves every case, so it has to be reusable.
    CPartRunnerThread runner;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CEncodeInfoData head = Head(c.algorithm, c.keyLength);
        const Bytes key = Random(c.keyLength, 1);
        const Bytes iv = Random(8, 2);
        std::size_t total = 0;
        for (std::size_t blocks : c.calls) {
            total += blocks * head.blockSize;
        }
        // Random bytes serve as ciphertext, since only agreement between the two paths is checked.
        const Bytes message = Random(total, 3);
        Bytes one = message, split = message;
        // Both ciphers start from the same key and 8-byte IV, so their chains begin alike.
        CContentCipher single(head, key, iv.data(), 8), parted(head, key, iv.data(), 8);
        std::size_t at = 0;
        for (std::size_t blocks : c.calls) {
            const std::size_t length = blocks * head.blockSize;
            single.Decrypt(one.data() + at, length);
            // The runner overload splits each call into ranges run through runner.
            parted.Decrypt(split.data() + at, length, runner);
            at += length;
        }
        EXPECT_EQ(split, one);
    }
}

TEST(PartDecryption, RunnerRethrowsAPartsFailureAndRunsAgain) {
    CPartRunnerThread runner;
    std::vector<int> done(64, 0);
    // Part 5 throws, and Run must pass that exception on to the caller.
    EXPECT_THROW(runner.Run(done.size(),
                            [&](std::size_t part) {
                                if (part == 5) {
                                    throw std::runtime_error("part");
                                }
                                done[part] = 1;
                            }),
                 std::runtime_error);
    std::fill(done.begin(), done.end(), 0);
    // The same runner after a failure: the += 1 and the all-ones check show that each part ran
    // exactly once.
    runner.Run(done.size(), [&](std::size_t part) { done[part] += 1; });
    EXPECT_EQ(done, std::vector<int>(64, 1));
}
