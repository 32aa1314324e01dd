#pragma once
#include "library/core/ICore.h"

namespace VRAXLibV3::STL {

// The application's one core of the library, set once at start-up and cleared at shutdown.
VRAX::ICore* GetCore();
void SetCore(VRAX::ICore* core);
// The core, or VRAXV3_E_FAIL thrown when the library is not started.
VRAX::ICore& RequireCore();

// Throws the status as a bare _VRAXV3_ERROR value unless it is VRAXV3_OK.
void Check(std::uint32_t status);
// Yes/no: true for VRAXV3_OK, false for VRAXV3_FALSE; any other status is thrown.
bool Answer(std::uint32_t status);

} // namespace VRAXLibV3::STL
