// Reference work for the extraction benchmarks, on one core:
//
//   ref_decode inflate STREAMS SIZES      inflates each zlib stream of STREAMS (lengths in SIZES,
//                                         one a line) with ISA-L, output discarded
//   ref_decode decrypt CIPHER FILE        decrypts FILE's bytes with OpenSSL in CBC
//                                         (camellia: Camellia-256, blowfish: Blowfish-448)
#include <cstdio>
#include <cstring>
#include <fstream>
#include <isa-l/igzip_lib.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <string>
#include <vector>

namespace {

// 1 MiB: the inflate output buffer and the read size for decryption.
constexpr std::size_t CHUNK = 1 << 20;

// Reads lengths from SIZES one by one and inflates that many bytes of STREAMS as one zlib stream,
// into one output buffer that is overwritten each time; only the byte total is kept.
int Inflate(const char* streams, const char* sizes) {
    std::ifstream in(streams, std::ios::binary);
    std::ifstream lengths(sizes);
    std::vector<std::uint8_t> input, output(CHUNK);
    inflate_state state;
    std::size_t length = 0;
    unsigned long long total = 0;
    while (lengths >> length) {
        input.resize(length);
        in.read(reinterpret_cast<char*>(input.data()), static_cast<std::streamsize>(length));
        // Reset for each stream, so each is decoded on its own with zlib framing.
        isal_inflate_init(&state);
        state.crc_flag = ISAL_ZLIB;
        state.next_in = input.data();
        state.avail_in = static_cast<std::uint32_t>(length);
        while (state.block_state != ISAL_BLOCK_FINISH) {
            state.next_out = output.data();
            state.avail_out = CHUNK;
            if (isal_inflate(&state) != ISAL_DECOMP_OK) {
                std::fprintf(stderr, "inflate failed\n");
                return 1;
            }
            total += CHUNK - state.avail_out;
            // A call that gave no output with no input left would repeat forever, so the stream
            // ends here even without a final block.
            if (state.avail_out == CHUNK && state.avail_in == 0) {
                break;
            }
        }
    }
    std::printf("%llu bytes inflated\n", total);
    return 0;
}

int Decrypt(const std::string& cipher, const char* path) {
    // Blowfish needs the legacy provider; once any provider is loaded by hand the default one is
    // no longer loaded by itself, so it is loaded too, for Camellia.
    OSSL_PROVIDER_load(nullptr, "legacy");
    OSSL_PROVIDER_load(nullptr, "default");
    const bool blowfish = cipher == "blowfish";
    const EVP_CIPHER* type = blowfish ? EVP_bf_cbc() : EVP_camellia_256_cbc();
    // Fixed key and zero IV: only throughput counts. 56 bytes is 448 bits, 32 is 256.
    std::vector<unsigned char> key(blowfish ? 56 : 32, 0x5A), iv(16, 0);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // Blowfish's key length is variable, so it is set between choosing the cipher and giving the
    // key.
    if (EVP_DecryptInit_ex(ctx, type, nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_key_length(ctx, static_cast<int>(key.size())) != 1 ||
        EVP_DecryptInit_ex(ctx, nullptr, nullptr, key.data(), iv.data()) != 1) {
        std::fprintf(stderr, "cipher set-up failed\n");
        return 1;
    }
    // No padding and no final call, so no last block is checked.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return 1;
    }
    // Room for one block more than the input, which a decrypt update may write.
    std::vector<unsigned char> in(CHUNK), out(CHUNK + 32);
    std::size_t n;
    unsigned long long total = 0;
    while ((n = std::fread(in.data(), 1, CHUNK, file)) > 0) {
        // Multiples of 16 suit both block sizes; a trailing remainder is dropped.
        n -= n % 16;
        int made = 0;
        EVP_DecryptUpdate(ctx, out.data(), &made, in.data(), static_cast<int>(n));
        total += static_cast<unsigned>(made);
    }
    std::fclose(file);
    EVP_CIPHER_CTX_free(ctx);
    std::printf("%llu bytes decrypted\n", total);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "inflate") == 0) {
        return Inflate(argv[2], argv[3]);
    }
    if (argc == 4 && std::strcmp(argv[1], "decrypt") == 0) {
        return Decrypt(argv[2], argv[3]);
    }
    std::fprintf(stderr, "usage: ref_decode inflate STREAMS SIZES | decrypt CIPHER FILE\n");
    return 2;
}
