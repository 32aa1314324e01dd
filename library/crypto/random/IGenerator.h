#pragma once
#include <cstdint>

#include "library/utility/IObject.h"

namespace VRAXLibV3::Random {

class IGenerator : public utility::IObject {
public:
    // Fills length bytes; false on failure.
    virtual bool Generate(void* out, std::uint32_t length) = 0;
};

} // namespace VRAXLibV3::Random
