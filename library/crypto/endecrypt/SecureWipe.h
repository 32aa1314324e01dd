#pragma once
#include "library/utility/SecureWipe.h"

namespace VRAXLibV3::EnDecrypt {

using utility::SecureWipe;

} // namespace VRAXLibV3::EnDecrypt
