#pragma once
#include "app/core/ICore.h"

class QWidget;

namespace UI {

// The main window's "設定" button: the settings password first when one is set, then the
// settings sheet, modally.
class CSettingsLauncher {
public:
    // True when settings were saved while the sheet was open (the core's listeners have been
    // told already). False after a wrong password's cancel or a sheet closed without saving.
    static bool Open(QWidget* parent, VRAX::PortableTivorn::ICore& core);
};

} // namespace UI
