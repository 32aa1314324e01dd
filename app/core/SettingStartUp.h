#pragma once
#include "app/core/ICore.h"
#include "app/core/ISettingDiscardQuestion.h"

namespace VRAX::PortableTivorn {

// Loads the settings at start-up. An unreadable settings file or one of an unknown version is
// put to the user once (texts 5545 / 5546); Yes discards it (defaults, file deleted), No ends
// start-up. True when the program may go on; false when start-up must end (No, or any other
// failure, which is not reported).
bool LoadSettingOnStartUp(ICore& core, ISettingDiscardQuestion& question);

} // namespace VRAX::PortableTivorn
