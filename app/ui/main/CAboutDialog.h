#pragma once
#include <QDialog>

namespace UI {

// "バージョン情報": the program's picture, its name and version, who holds the rights and who
// distributes it, and an OK button.
class CAboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDialog(QWidget* parent = nullptr);

    // The text block, one line per entry; the first names the program and its version.
    static QStringList Lines();
};

} // namespace UI
