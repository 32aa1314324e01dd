#include "app/ui/screenshots/ScreenshotRegistry.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace UI::Screenshots {

namespace {
std::vector<Entry>& Table() {
    static std::vector<Entry> table;
    return table;
}
} // namespace

bool Register(const char* name, Renderer render) {
    Table().push_back({name, std::move(render)});
    return true;
}

const std::vector<Entry>& Entries() {
    return Table();
}

void Save(QWidget& widget, const QString& folder, const QString& name) {
    if (!widget.isVisible())
        widget.show();
    QApplication::processEvents();
    widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace UI::Screenshots
