#pragma once
#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;
class QMimeData;

namespace UI {

// An edit field with a browse button ("..."), for a file or a folder. Files dropped onto it
// from a file manager replace its text with the first dropped path; further ones are ignored.
class CDropEditBrowseCtrl : public QWidget {
    Q_OBJECT
public:
    enum BROWSE_MODE { BROWSE_MODE_FILE, BROWSE_MODE_FOLDER };

    explicit CDropEditBrowseCtrl(BROWSE_MODE mode, QWidget* parent = nullptr);

    // A filter in the pairs-and-bars form "説明|*.ext|説明|*.*||" (file mode).
    void SetFilter(const QString& filter) { m_filter = filter; }
    void SetDefaultExtension(const QString& extension) { m_extension = extension; }

    QString Text() const;
    void SetText(const QString& text);
    QLineEdit* Edit() const { return m_edit; }
    // What the field asks for, told to screen readers as the edit's name (the field has no
    // label of its own) and as the browse button's description.
    void SetPrompt(const QString& prompt);

    // The filter turned into the file dialog's form; "*.*" means every file, with or without
    // an extension.
    static QStringList NameFilters(const QString& filter);

signals:
    void TextChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Browse();

    BROWSE_MODE m_mode;
    QString m_filter;
    QString m_extension;
    QLineEdit* m_edit;
    QToolButton* m_browse;
};

// Takes the first local path of a drop; empty when it holds none.
QString FirstDroppedPath(const QMimeData* data);

} // namespace UI
