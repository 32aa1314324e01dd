#pragma once
#include <memory>

#include <QString>
#include <QStringList>

#include "app/ui/controls/CHostFileDialog.h"

class QWidget;

namespace UI {

// Asks the user for one file or folder: through the desktop's own chooser when an XDG desktop
// portal with a file chooser runs on the session bus (GNOME, KDE, also under Wayland), otherwise
// through Qt's dialog in the program's language with columns wide enough to read, and with the
// names it cannot show beside it (CHostFileDialog). Paths are host paths in CHostText's form.
class CFileChooser {
public:
    enum CHOOSER_MODE { CHOOSER_MODE_FILE, CHOOSER_MODE_FOLDER };

    struct Request {
        CHOOSER_MODE mode = CHOOSER_MODE_FILE;
        QString title;
        // The path the chooser starts at: a folder, or a file whose folder is opened.
        QString current;
        // Qt's form "説明 (*.qbox *.QBOX)"; the first is the one selected (file mode).
        QStringList nameFilters;
        QString defaultSuffix;
    };

    // The chosen path; empty when the user cancelled.
    static QString Choose(QWidget* parent, const Request& request);

    // Qt's dialog set up for the request, as shown when no portal runs.
    static std::unique_ptr<CHostFileDialog> CreateQtDialog(QWidget* parent, const Request& request);

    // The path names a folder, asked with its exact bytes (QFileInfo would ask with U+FFFD in
    // place of a byte that is not UTF-8).
    static bool IsFolder(const QString& path);
};

} // namespace UI
