#include "library/crypto/rsa/posix/CEnDecryptorPosixImpl.h"

#include <algorithm>
#include <memory>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/params.h>
#include <openssl/rsa.h>

#include "library/utility/SecureWipe.h"

namespace VRAXLibV3::EnDecrypt::Rsa {

namespace {

struct CBnFree {
    void operator()(BIGNUM* p) const { BN_clear_free(p); }
};
struct CBnCtxFree {
    void operator()(BN_CTX* p) const { BN_CTX_free(p); }
};
struct CParamBldFree {
    void operator()(OSSL_PARAM_BLD* p) const { OSSL_PARAM_BLD_free(p); }
};
struct CParamFree {
    void operator()(OSSL_PARAM* p) const { OSSL_PARAM_free(p); }
};
struct CPkeyCtxFree {
    void operator()(EVP_PKEY_CTX* p) const { EVP_PKEY_CTX_free(p); }
};
using CBn = std::unique_ptr<BIGNUM, CBnFree>;
using CPkeyCtx = std::unique_ptr<EVP_PKEY_CTX, CPkeyCtxFree>;

// Private values go to OpenSSL's secure heap where one is set up; all are cleared on free.
CBn ToBn(const std::vector<std::uint8_t>& v) {
    CBn bn(BN_secure_new());
    if (bn && BN_bin2bn(v.data(), static_cast<int>(v.size()), bn.get()) == nullptr) {
        bn.reset();
    }
    return bn;
}

bool ModulusMatchesPrimes(const BIGNUM* n, const BIGNUM* p, const BIGNUM* q) {
    std::unique_ptr<BN_CTX, CBnCtxFree> ctx(BN_CTX_secure_new());
    CBn product(BN_secure_new());
    return ctx && product && BN_mul(product.get(), p, q, ctx.get()) == 1 &&
           BN_cmp(product.get(), n) == 0;
}

// PKCS #1 v1.5 with a plain failure on bad padding: OpenSSL releases that answer a wrong
// key with random bytes instead (implicit rejection); the answer false is what callers expect.
CPkeyCtx NewContext(EVP_PKEY* key, bool decrypt) {
    CPkeyCtx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
    if (!ctx) {
        return ctx;
    }
    const int init = decrypt ? EVP_PKEY_decrypt_init(ctx.get()) : EVP_PKEY_encrypt_init(ctx.get());
    if (init != 1 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1) {
        ctx.reset();
        return ctx;
    }
#ifdef OSSL_ASYM_CIPHER_PARAM_IMPLICIT_REJECTION
    if (decrypt) {
        unsigned int implicitRejection = 0;
        OSSL_PARAM params[] = {OSSL_PARAM_construct_uint(OSSL_ASYM_CIPHER_PARAM_IMPLICIT_REJECTION,
                                                         &implicitRejection),
                               OSSL_PARAM_construct_end()};
        if (EVP_PKEY_CTX_set_params(ctx.get(), params) != 1) {
            ctx.reset();
        }
    }
#endif
    return ctx;
}

} // namespace

CEnDecryptorPosixImpl::~CEnDecryptorPosixImpl() {
    FreeKey();
}

void CEnDecryptorPosixImpl::FreeKey() {
    EVP_PKEY_free(m_key);
    m_key = nullptr;
}

EVP_PKEY* CEnDecryptorPosixImpl::BuildKey(const CRsaKeyInfoCodec& codec, bool withPrivate) {
    CBn n = ToBn(codec.m_modulus);
    CBn e = ToBn(codec.m_publicExponent);
    if (!n || !e || !BN_is_odd(n.get()) || BN_is_zero(e.get())) {
        return nullptr;
    }
    std::unique_ptr<OSSL_PARAM_BLD, CParamBldFree> bld(OSSL_PARAM_BLD_new());
    if (!bld || OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) != 1 ||
        OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, e.get()) != 1) {
        return nullptr;
    }
    CBn privates[6];
    if (withPrivate) {
        const std::pair<const char*, const std::vector<std::uint8_t>*> parts[] = {
            {OSSL_PKEY_PARAM_RSA_D, &codec.m_privateExponent},
            {OSSL_PKEY_PARAM_RSA_FACTOR1, &codec.m_prime1},
            {OSSL_PKEY_PARAM_RSA_FACTOR2, &codec.m_prime2},
            {OSSL_PKEY_PARAM_RSA_EXPONENT1, &codec.m_exponent1},
            {OSSL_PKEY_PARAM_RSA_EXPONENT2, &codec.m_exponent2},
            {OSSL_PKEY_PARAM_RSA_COEFFICIENT1, &codec.m_coefficient},
        };
        for (std::size_t i = 0; i < std::size(parts); ++i) {
            privates[i] = ToBn(*parts[i].second);
            if (!privates[i] || BN_is_zero(privates[i].get()) ||
                OSSL_PARAM_BLD_push_BN(bld.get(), parts[i].first, privates[i].get()) != 1) {
                return nullptr;
            }
        }
        // Random or damaged bytes that happen to walk like a key stop here.
        if (!ModulusMatchesPrimes(n.get(), privates[1].get(), privates[2].get())) {
            return nullptr;
        }
    }
    // The parameter block holds copies of the private values; OSSL_PARAM_free clears the
    // block of secure values before freeing it.
    std::unique_ptr<OSSL_PARAM, CParamFree> params(OSSL_PARAM_BLD_to_param(bld.get()));
    CPkeyCtx ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY* key = nullptr;
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
        EVP_PKEY_fromdata(ctx.get(), &key, withPrivate ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY,
                          params.get()) != 1) {
        EVP_PKEY_free(key);
        return nullptr;
    }
    return key;
}

bool CEnDecryptorPosixImpl::ImportPublicKey(const std::uint32_t* keyKind,
                                            const std::vector<std::uint8_t>& der) {
    if (keyKind == nullptr || *keyKind != RSA_KEY_KIND_PUBLIC) {
        return false;
    }
    FreeKey();
    CRsaKeyInfoCodec codec;
    if (!codec.DecodePublicKey(der)) {
        return false;
    }
    m_key = BuildKey(codec, false);
    return m_key != nullptr;
}

bool CEnDecryptorPosixImpl::ImportPrivateKey(const std::uint32_t* keyKind,
                                             const std::vector<std::uint8_t>& der) {
    if (keyKind == nullptr || *keyKind != RSA_KEY_KIND_PRIVATE) {
        return false;
    }
    FreeKey();
    CRsaKeyInfoCodec codec;
    if (!codec.DecodePrivateKey(der)) {
        return false;
    }
    m_key = BuildKey(codec, true);
    return m_key != nullptr;
}

bool CEnDecryptorPosixImpl::EncryptData(std::vector<std::uint8_t>& data) {
    if (m_key == nullptr) {
        return false;
    }
    CPkeyCtx ctx = NewContext(m_key, false);
    const int blockSize = EVP_PKEY_get_size(m_key);
    if (!ctx || blockSize <= 0) {
        return false;
    }
    std::vector<std::uint8_t> block(static_cast<std::size_t>(blockSize));
    std::size_t length = block.size();
    const std::uint8_t none = 0;
    const std::uint8_t* plain = data.empty() ? &none : data.data();
    if (EVP_PKEY_encrypt(ctx.get(), block.data(), &length, plain, data.size()) != 1) {
        return false;
    }
    block.resize(length);
    std::reverse(block.begin(), block.end());
    WipeBytes(data); // the plain bytes are secret
    data.swap(block);
    return true;
}

bool CEnDecryptorPosixImpl::DecryptData(std::vector<std::uint8_t>& data) {
    const int blockSize = m_key != nullptr ? EVP_PKEY_get_size(m_key) : 0;
    CPkeyCtx ctx = blockSize > 0 ? NewContext(m_key, true) : CPkeyCtx();
    // Exactly one block of the modulus length, as it was written.
    if (!ctx || data.size() != static_cast<std::size_t>(blockSize)) {
        WipeBytes(data);
        return false;
    }
    const std::vector<std::uint8_t> block(data.rbegin(), data.rend());
    std::size_t length = data.size();
    if (EVP_PKEY_decrypt(ctx.get(), data.data(), &length, block.data(), block.size()) != 1 ||
        length > data.size()) {
        WipeBytes(data);
        return false;
    }
    // The padding check may have left bytes past the message in the buffer.
    utility::SecureWipe(data.data() + length, data.size() - length);
    data.resize(length);
    return true;
}

} // namespace VRAXLibV3::EnDecrypt::Rsa
