#pragma once
#include "app/shell/ExtractFrontEndTypes.h"

class QWidget;

namespace UI {

// A window whose fields the driver's checks point at (balloon, focus).
class IFieldHolder {
public:
    virtual ~IFieldHolder() = default;
    // The field's widget, or null when this window has no such field.
    virtual QWidget* Field(VRAX::PortableTivorn::EXTRACT_FIELD field) const = 0;
};

} // namespace UI
