#pragma once

namespace VRAX::PortableTivorn {

// Told after settings were saved through ICore::ApplySetting, so that what shows them (the
// main window's button colour) follows at once.
class ISettingListener {
public:
    virtual ~ISettingListener() = default;
    virtual void OnApply() = 0;
};

} // namespace VRAX::PortableTivorn
