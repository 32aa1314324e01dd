#pragma once
#include <QFont>
#include <QIcon>
#include <QSize>
#include <QString>

#include "app/ui/controls/CFlatButtonColorInfo.h"

class QImage;

namespace UI {

// Everything a drawer needs for one paint of a flat button, resolved from its state.
struct CFlatButtonDrawInfo {
    CFlatButtonColorInfo color;
    QIcon image;
    QSize imageSize; // logical pixels
    bool focused = false;
    CFlatButtonColorInfo focus;
    QString text;
    QFont font;
};

// Paints a flat button into its off-screen buffer. The buffer holds device pixels (its device
// pixel ratio is 1); ratio is the widget's device pixel ratio, for what is sized in logical
// pixels (image and text).
class IFlatButtonDrawer {
public:
    virtual ~IFlatButtonDrawer() = default;
    virtual void Draw(QImage& buffer, qreal ratio, const CFlatButtonDrawInfo& info) const = 0;
};

// The face colour with its border, and the focus border while the button has the focus.
class CFlatButtonDrawerFaceImpl : public IFlatButtonDrawer {
public:
    void Draw(QImage& buffer, qreal ratio, const CFlatButtonDrawInfo& info) const override;
};

// The image centred, with the text under it when there is one (the pair centred together).
class CFlatButtonDrawerCenterImageImpl : public IFlatButtonDrawer {
public:
    void Draw(QImage& buffer, qreal ratio, const CFlatButtonDrawInfo& info) const override;
};

// Face first, then the centred image and text: the flat buttons' usual drawer.
class CFlatButtonDrawerFaceImageImpl : public IFlatButtonDrawer {
public:
    void Draw(QImage& buffer, qreal ratio, const CFlatButtonDrawInfo& info) const override;

private:
    CFlatButtonDrawerFaceImpl m_face;
    CFlatButtonDrawerCenterImageImpl m_image;
};

} // namespace UI
