/*
 * Keeps the named screenshot renderers in a function-local static list and writes widgets to PNG
 * files, or hands them to an inspector when one is set. Register appends in call order, so
 * renderers registered by other files' static initializers are kept whatever order those files
 * start in; Entries returns the list in that order. Save shows a hidden widget, and both save
 * functions process pending events before the widget is grabbed.
 */
#include "app/ui/screenshots/ScreenshotRegistry.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace UI::Screenshots {

namespace {
std::vector<Entry>& Table() {
    static std::vector<Entry> table;
    return table;
}
Inspector& CurrentInspector() {
    static Inspector inspector;
    return inspector;
}
} // namespace

bool Register(const char* name, Renderer render) {
    Table().push_back({name, std::move(render)});
    return true;
}

const std::vector<Entry>& Entries() {
    return Table();
}

void SetInspector(Inspector inspector) {
    CurrentInspector() = std::move(inspector);
}

void Save(QWidget& widget, const QString& folder, const QString& name) {
    if (!widget.isVisible())
        widget.show();
    QApplication::processEvents();
    // An inspector replaces writing the file.
    if (CurrentInspector()) {
        CurrentInspector()(widget, name);
        return;
    }
    widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Unlike Save, this does not show the window, so the caller must show it first.
void SaveWithPopup(QWidget& window, QWidget& popup, const QString& folder, const QString& name) {
    QApplication::processEvents();
    if (CurrentInspector()) {
        CurrentInspector()(window, name);
        CurrentInspector()(popup, name + QStringLiteral("-popup"));
        return;
    }
    // Both rectangles are in screen coordinates; for example, a 300 x 200 window at (100,100) and
    // a 120 x 60 popup at (250,80) unite into 300 x 220 at (100,80), so the window is drawn at
    // (0,20) and the popup at (150,0).
    const QRect windowRect(window.mapToGlobal(QPoint(0, 0)), window.size());
    const QRect popupRect(popup.mapToGlobal(QPoint(0, 0)), popup.size());
    const QRect both = windowRect.united(popupRect);
    const qreal ratio = window.devicePixelRatioF();
    // The pixmap is sized in device pixels, and setting its ratio lets the painter work in logical
    // coordinates.
    QPixmap picture(both.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.drawPixmap(windowRect.topLeft() - both.topLeft(), window.grab());
    // Only the balloon's outline, as its mask shows it on screen.
    painter.setClipRegion(popup.mask().isEmpty()
                              ? QRegion(popupRect.translated(-both.topLeft()))
                              : popup.mask().translated(popupRect.topLeft() - both.topLeft()));
    painter.drawPixmap(popupRect.topLeft() - both.topLeft(), popup.grab());
    painter.end();
    picture.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace UI::Screenshots
