#include "app/ui/controls/CHostFileDialog.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QFileSystemModel>
#include <QFrame>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include "app/ui/CHostText.h"
#include "app/ui/controls/CFileChooser.h"
#include "library/utility/StringConvert.h"

namespace UI {

namespace {

// An item's path, as bytes.
constexpr int kPathRole = Qt::UserRole;

// Qt lists a name only when its text gives back its bytes.
bool QtShows(const QByteArray& bytes) {
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

// The folder part of a path: "/" for "/x", empty for a bare name.
QByteArray ParentOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) {
        return {};
    }
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

// "説明 (*.qbox *.QBOX)" as its patterns; a filter without parentheses as itself.
QStringList PatternsOf(const QString& filter) {
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const QString patterns = open >= 0 && filter.endsWith(QLatin1Char(')'))
                                 ? filter.mid(open + 1, filter.size() - open - 2)
                                 : filter;
    return patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

CHostFileDialog::CHostFileDialog(QWidget* parent, const QString& title)
    : QFileDialog(parent, title),
      m_label(new QLabel(tr("名前が UTF-8 でないため上に表示されない項目"), this)),
      m_names(new QListWidget(this)) {
    // Qt's own widgets: a platform theme's dialog would take no proxy model and no list here.
    setOption(QFileDialog::DontUseNativeDialog);
    m_label->setBuddy(m_names);
    m_names->setAccessibleName(m_label->text());
    m_names->setSelectionMode(QAbstractItemView::SingleSelection);
    m_label->hide();
    m_names->hide();
    // Under Qt's list, in the same pane; else under the whole dialog.
    auto* pane = findChild<QFrame*>(QStringLiteral("frame"));
    if (auto* box = pane != nullptr ? qobject_cast<QBoxLayout*>(pane->layout()) : nullptr) {
        box->addWidget(m_label);
        box->addWidget(m_names);
    } else if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const int row = grid->rowCount();
        grid->addWidget(m_label, row, 0, 1, grid->columnCount());
        grid->addWidget(m_names, row + 1, 0, 1, grid->columnCount());
    }
    // Every way into another folder (sidebar, history, typed path) goes through the model.
    if (auto* model = findChild<QFileSystemModel*>()) {
        connect(model, &QFileSystemModel::rootPathChanged, this, &CHostFileDialog::ListHostNames);
    }
    connect(this, &QFileDialog::filterSelected, this, &CHostFileDialog::ListHostNames);
    connect(m_names, &QListWidget::itemSelectionChanged, this, &CHostFileDialog::UseHostName);
    connect(m_names, &QListWidget::itemActivated, this, &CHostFileDialog::accept);
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        connect(edit, &QLineEdit::textEdited, m_names, &QListWidget::clearSelection);
    }
    if (QPushButton* button = AcceptButton()) {
        button->installEventFilter(this);
    }
}

void CHostFileDialog::Start(const QString& path) {
    // A selection in Qt's list takes over from an item of ours. The views' selection model is
    // the one of the proxy model, if any, which is why this waits until now.
    if (auto* view = findChild<QAbstractItemView*>(QStringLiteral("listView"));
        view != nullptr && view->selectionModel() != nullptr) {
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this](const QItemSelection& selected) {
                    if (!selected.isEmpty()) {
                        m_names->clearSelection();
                    }
                });
    }
    const QByteArray bytes = CHostText::ToBytes(path);
    if (!bytes.isEmpty() && QtShows(bytes)) {
        if (fileMode() == QFileDialog::Directory || CFileChooser::IsFolder(path)) {
            setDirectory(path);
        } else {
            selectFile(path);
        }
    } else if (!bytes.isEmpty()) {
        // Up to the nearest folder Qt can open; the name below it on the way, when it is one
        // of the list, is selected there.
        QByteArray below = bytes;
        QByteArray folder = ParentOf(bytes);
        while (!folder.isEmpty() && folder != below &&
               !(QtShows(folder) && CFileChooser::IsFolder(CHostText::FromBytes(folder)))) {
            below = folder;
            folder = ParentOf(folder);
        }
        if (!folder.isEmpty() && folder != below) {
            setDirectory(QFile::decodeName(folder));
            ListHostNames();
            for (int row = 0; row < m_names->count(); ++row) {
                if (m_names->item(row)->data(kPathRole).toByteArray() == below) {
                    m_names->setCurrentRow(row);
                }
            }
            return;
        }
    }
    ListHostNames();
}

QString CHostFileDialog::ChosenPath() const {
    if (result() != QDialog::Accepted) {
        return {};
    }
    return m_chosen.isEmpty() ? selectedFiles().value(0) : m_chosen;
}

void CHostFileDialog::accept() {
    const QList<QListWidgetItem*> chosen = m_names->selectedItems();
    if (chosen.isEmpty()) {
        m_chosen.clear();
        QFileDialog::accept();
        return;
    }
    // Qt's checks would look for the name's text, which names no file.
    m_chosen = CHostText::FromBytes(chosen.first()->data(kPathRole).toByteArray());
    QDialog::accept();
}

bool CHostFileDialog::eventFilter(QObject* watched, QEvent* event) {
    // Qt enables 開く from its own list and typed name only; while an item of ours is
    // selected, the button stays enabled.
    QPushButton* button = AcceptButton();
    if (event->type() == QEvent::EnabledChange && watched == button && !button->isEnabled() &&
        !m_names->selectedItems().isEmpty()) {
        button->setEnabled(true);
    }
    return QFileDialog::eventFilter(watched, event);
}

void CHostFileDialog::ListHostNames() {
    m_names->clear();
    const bool folders = fileMode() == QFileDialog::Directory;
    const bool hidden = filter().testFlag(QDir::Hidden);
    const QStringList patterns = folders ? QStringList() : PatternsOf(selectedNameFilter());
    const QByteArray folder = CHostText::ToBytes(directory().absolutePath());
    const QByteArray prefix = folder.endsWith('/') ? folder : folder + '/';
    const QIcon icon = style()->standardIcon(folders ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (QtShows(name) || (!hidden && name.startsWith('.'))) {
                continue; // Qt's list has it, or hides it
            }
            // What Qt would show here: folders, or regular files (links followed).
            struct stat status {};
            if (::fstatat(::dirfd(dir), entry->d_name, &status, 0) != 0 ||
                (folders ? !S_ISDIR(status.st_mode) : !S_ISREG(status.st_mode))) {
                continue;
            }
            // Matched as shown: the patterns are text, and the escapes stand for no letter.
            const QString shown =
                CHostText::Display(VRAXLibV3::utility::FromUtf8(name.toStdString()));
            if (!patterns.isEmpty() && !QDir::match(patterns, shown)) {
                continue;
            }
            auto* item = new QListWidgetItem(icon, shown, m_names);
            item->setData(kPathRole, prefix + name);
        }
        ::closedir(dir);
    }
    m_names->sortItems();
    const bool any = m_names->count() > 0;
    m_label->setVisible(any);
    m_names->setVisible(any);
    // Up to four rows high; Qt's list keeps the room.
    if (any) {
        m_names->setFixedHeight(m_names->sizeHintForRow(0) * std::min(m_names->count(), 4) +
                                2 * m_names->frameWidth());
    }
}

void CHostFileDialog::UseHostName() {
    if (m_names->selectedItems().isEmpty()) {
        return;
    }
    if (auto* view = findChild<QAbstractItemView*>(QStringLiteral("listView"));
        view != nullptr && view->selectionModel() != nullptr) {
        view->selectionModel()->clear();
    }
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        edit->clear();
    }
    if (QPushButton* button = AcceptButton()) {
        button->setEnabled(true);
    }
}

QPushButton* CHostFileDialog::AcceptButton() const {
    auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (buttons == nullptr) {
        return nullptr;
    }
    return buttons->button(acceptMode() == QFileDialog::AcceptOpen ? QDialogButtonBox::Open
                                                                   : QDialogButtonBox::Save);
}

} // namespace UI
