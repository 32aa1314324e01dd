/*
 * A line edit and a "..." button in one widget: the button opens CFileChooser for a file or a
 * folder, and drops onto the widget or onto its edit go to the same handlers, which keep the first
 * usable path. The edit's text changes are passed on as the widget's TextChanged, and the
 * bar-separated filter is turned into Qt's name filters only when the button is used.
 */
#include "app/ui/controls/CDropEditBrowseCtrl.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QToolButton>
#include <QUrl>

#include "app/ui/CHostText.h"
#include "app/ui/controls/CFileChooser.h"

namespace UI {

// URLs are tried in order, and the first that CHostText turns into a non-empty path wins; those
// giving an empty path are skipped.
QString FirstDroppedPath(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) {
        return {};
    }
    for (const QUrl& url : data->urls()) {
        const QString path = CHostText::ToQString(CHostText::FromUrl(url));
        if (!path.isEmpty()) {
            return path;
        }
    }
    return {};
}

CDropEditBrowseCtrl::CDropEditBrowseCtrl(BROWSE_MODE mode, QWidget* parent)
    : QWidget(parent), m_mode(mode), m_edit(new QLineEdit(this)), m_browse(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_browse);
    m_browse->setText(QStringLiteral("..."));
    m_browse->setAccessibleName(m_mode == BROWSE_MODE_FOLDER ? tr("フォルダーの参照")
                                                             : tr("ファイルの参照"));
    // Tab-only focus keeps a click on the button from taking focus; Browse puts focus back on the
    // edit itself.
    m_browse->setFocusPolicy(Qt::TabFocus);
    // Focus given to the widget goes on to the edit.
    setFocusProxy(m_edit);
    setAcceptDrops(true);
    // The edit would insert a dropped file as a URL text; the field handles drops itself.
    m_edit->installEventFilter(this);
    connect(m_browse, &QToolButton::clicked, this, &CDropEditBrowseCtrl::Browse);
    // Signal-to-signal forwarding, so text set by SetText, by a drop or by Browse is reported as
    // well.
    connect(m_edit, &QLineEdit::textChanged, this, &CDropEditBrowseCtrl::TextChanged);
}

void CDropEditBrowseCtrl::SetPrompt(const QString& prompt) {
    m_edit->setAccessibleName(prompt);
    m_browse->setAccessibleDescription(prompt);
}

QString CDropEditBrowseCtrl::Text() const {
    return m_edit->text();
}

void CDropEditBrowseCtrl::SetText(const QString& text) {
    m_edit->setText(text);
}

QStringList CDropEditBrowseCtrl::NameFilters(const QString& filter) {
    QStringList filters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Parts are taken in description and pattern pairs; the first empty description, which the
    // trailing "||" yields, ends the list, and an unpaired last part is dropped.
    // "説明|*.qbox;*.QBOX|すべて|*.*||" gives "説明 (*.qbox *.QBOX)" and "すべて (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) {
            break;
        }
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            if (pattern == QStringLiteral("*.*")) {
                pattern = QStringLiteral("*");
            }
        }
        // The description stays as written; the dialog hides the pattern part.
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return filters;
}

void CDropEditBrowseCtrl::Browse() {
    CFileChooser::Request request;
    // In folder mode neither filters nor a default suffix are set.
    if (m_mode == BROWSE_MODE_FOLDER) {
        request.mode = CFileChooser::CHOOSER_MODE_FOLDER;
    } else {
        request.nameFilters = NameFilters(m_filter);
        request.defaultSuffix = m_extension;
    }
    // The chooser starts from whatever is typed in the edit now.
    request.current = m_edit->text();
    const QString chosen = CFileChooser::Choose(window(), request);
    // An empty result means the user cancelled, and the typed text stays as it was.
    if (!chosen.isEmpty()) {
        m_edit->setText(chosen);
    }
    m_edit->setFocus(Qt::OtherFocusReason);
}

bool CDropEditBrowseCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit) {
        // Returning true keeps the edit's own drag handling from running, so the field's handlers
        // alone decide whether the drop is taken.
        if (event->type() == QEvent::DragEnter) {
            dragEnterEvent(static_cast<QDragEnterEvent*>(event));
            return true;
        }
        if (event->type() == QEvent::DragMove) {
            // Moves are accepted without a new look at the data; the drop handler checks it again.
            static_cast<QDragMoveEvent*>(event)->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            dropEvent(static_cast<QDropEvent*>(event));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CDropEditBrowseCtrl::dragEnterEvent(QDragEnterEvent* event) {
    // Data without any usable path is refused, so the cursor shows that it cannot be dropped here.
    if (!FirstDroppedPath(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void CDropEditBrowseCtrl::dropEvent(QDropEvent* event) {
    const QString path = FirstDroppedPath(event->mimeData());
    if (path.isEmpty()) {
        event->ignore();
        return;
    }
    m_edit->setText(path);
    event->acceptProposedAction();
}

} // namespace UI
