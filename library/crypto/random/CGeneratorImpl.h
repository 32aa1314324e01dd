#pragma once
#include "library/crypto/random/IGenerator.h"
#include "library/utility/CObjectImpl.h"

namespace VRAXLibV3::Random {

namespace RandomDeviceMT19937 {
// Per call: one 32-bit seed from the system's random source, a fresh MT19937, its outputs
// least significant byte first. Used by the container writer for content keys.
class CGeneratorImpl final : public IGenerator, public utility::CObjectImpl<CGeneratorImpl> {
public:
    VRAX_IMPLEMENT_REFCOUNT(CGeneratorImpl)
    bool Generate(void* out, std::uint32_t length) override;
};
} // namespace RandomDeviceMT19937

namespace rand {
// The C library's rand(): 100 values discarded, then rand() % 255 per byte (255 never occurs).
class CGeneratorImpl final : public IGenerator, public utility::CObjectImpl<CGeneratorImpl> {
public:
    VRAX_IMPLEMENT_REFCOUNT(CGeneratorImpl)
    bool Generate(void* out, std::uint32_t length) override;
};
} // namespace rand

} // namespace VRAXLibV3::Random
