#pragma once
#include <QFileDialog>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;

namespace UI {

// Qt's own file dialog (the chooser where no desktop portal runs) made whole for host paths.
// Qt reads a folder's names as UTF-8 text and leaves out every name that is not UTF-8, so a
// list under its own holds those names of the folder shown: read as bytes, written with \xff,
// each item keeping its path's bytes. Choosing one (selected and 開く, or a double click) gives
// those bytes. The list is hidden while the folder has no such name.
class CHostFileDialog : public QFileDialog {
    Q_OBJECT
public:
    CHostFileDialog(QWidget* parent, const QString& title);

    // Opens at path (CHostText's form): a folder, or a file whose folder is opened and the file
    // selected. Below a folder Qt cannot open, the nearest one it can is opened, with the name on
    // the way selected in the list. Call once the mode and the filters are set.
    void Start(const QString& path);
    // The chosen path in CHostText's form; empty unless the dialog was accepted.
    QString ChosenPath() const;
    // The names of the folder shown that Qt's list leaves out.
    QListWidget* HostNames() const { return m_names; }

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ListHostNames();
    // An item of the list was selected: Qt's selection and typed name give way to it.
    void UseHostName();
    QPushButton* AcceptButton() const;

    QLabel* m_label;
    QListWidget* m_names;
    QString m_chosen;
};

} // namespace UI
