#pragma once

class QWidget;

namespace VRAX::PortableTivorn {
class ICore;
}

namespace UI {

// Opens the settings sheet from the main window: asks the settings password first when one is
// set, then edits the settings modally. True when new settings were saved.
class CSettingsLauncher {
public:
    static bool Open(QWidget* parent, VRAX::PortableTivorn::ICore& core);
};

} // namespace UI
