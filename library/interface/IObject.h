#pragma once
#include "library/utility/INamedObject.h"
#include "library/utility/IObject.h"

namespace VRAXLibV3::VRAX {

// Base of every object the library's interface hands out: reference counted and named.
class IObject : public utility::IObject, public utility::INamedObject {
public:
    static constexpr const char* NAME = "\"{018FFE44-2BED-4747-A34C-8DB4924E6622}\"";
};

} // namespace VRAXLibV3::VRAX
