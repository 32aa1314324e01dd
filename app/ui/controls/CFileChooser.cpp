/*
 * Asks for a path first through the desktop portal and falls back to Qt's CHostFileDialog when the
 * portal is not available for the mode or fails. CreateQtDialog sets the dialog up from the
 * request, puts a proxy model over its list and starts it at the requested path. It then sizes it:
 * columns to their contents, navigation buttons to their hints, the window to about 110 by 28
 * characters within 90% of the screen, and the places list to its longest entry.
 */
#include "app/ui/controls/CFileChooser.h"

#include <sys/stat.h>

#include <algorithm>

#include <QAbstractItemView>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>

#include "app/ui/CHostText.h"
#include "app/ui/controls/CFileListProxyModel.h"
#include "app/ui/controls/CPortalFileChooser.h"

namespace UI {

QString CFileChooser::Choose(QWidget* parent, const Request& request) {
    CPortalFileChooser portal;
    // A cancel in the portal returns empty without a second chooser; only a failure falls through
    // to Qt's dialog.
    if (portal.Available(request.mode)) {
        QString chosen;
        switch (portal.Choose(parent, request, chosen)) {
        case CPortalFileChooser::PORTAL_RESULT_CHOSEN:
            return chosen;
        case CPortalFileChooser::PORTAL_RESULT_CANCELLED:
            return {};
        case CPortalFileChooser::PORTAL_RESULT_FAILED:
            break; // the user still gets a chooser
        }
    }
    // The dialog is owned here and destroyed when Choose returns, after ChosenPath has been read.
    const std::unique_ptr<CHostFileDialog> dialog = CreateQtDialog(parent, request);
    if (dialog->exec() != QDialog::Accepted) {
        return {};
    }
    return dialog->ChosenPath();
}

bool CFileChooser::IsFolder(const QString& path) {
    const QByteArray bytes = CHostText::ToBytes(path);
    struct stat status {};
    // An empty byte form counts as not a folder, and so does any failure of stat, such as a
    // missing path or a denied search.
    return !bytes.isEmpty() && ::stat(bytes.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::unique_ptr<CHostFileDialog> CFileChooser::CreateQtDialog(QWidget* parent,
                                                              const Request& request) {
    auto dialog = std::make_unique<CHostFileDialog>(parent, request.title);
    if (request.mode == CHOOSER_MODE_FOLDER) {
        dialog->setFileMode(QFileDialog::Directory);
        // ShowDirsOnly keeps files out of the list, so only folders can be picked.
        dialog->setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setNameFilters(request.nameFilters);
        // Only each filter's description is shown; its patterns stay hidden.
        dialog->setOption(QFileDialog::HideNameFilterDetails);
        dialog->setDefaultSuffix(request.defaultSuffix);
    }
    // The proxy model has the dialog as its parent, so the dialog deletes it.
    dialog->setProxyModel(new CFileListProxyModel(dialog.get()));
    dialog->Start(request.current);
    dialog->setViewMode(QFileDialog::Detail);

    // Every column as wide as its texts, the last one taking the rest of the list's width; on
    // a narrow screen the list scrolls sideways rather than cutting names, sizes or dates.
    if (auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(true);
        for (int column = CFileListProxyModel::COLUMN_NAME;
             column <= CFileListProxyModel::COLUMN_DATE; ++column) {
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        }
    }
    // Qt fixes its navigation buttons at 22 pixels, short of what their frames and icons take.
    for (QToolButton* button : dialog->findChildren<QToolButton*>()) {
        const QSize need = button->sizeHint().expandedTo(button->minimumSizeHint());
        // Only buttons whose maximum size is below their need are changed; setFixedSize then sets
        // both minimum and maximum to that need.
        if (button->maximumWidth() < need.width() || button->maximumHeight() < need.height()) {
            button->setFixedSize(need);
        }
    }
    const QFontMetrics metrics(dialog->font());
    QSize size = QSize(metrics.horizontalAdvance(QLatin1Char('x')) * 110, metrics.height() * 28)
                     .expandedTo(dialog->sizeHint());
    // The parent's screen, otherwise the primary one; without a screen the size is not bounded.
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    }
    dialog->resize(size);
    // The places list as wide as its longest entry ("コンピュータ" was cut).
    auto* splitter = dialog->findChild<QSplitter*>(QStringLiteral("splitter"));
    auto* places = dialog->findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
    // Sizes are set only when the splitter holds exactly its two panes, the places list first.
    if (splitter != nullptr && places != nullptr && splitter->count() == 2) {
        const int need = places->sizeHintForColumn(0) + 2 * places->frameWidth() +
                         metrics.horizontalAdvance(QLatin1Char('x')) * 2;
        const int total = size.width();
        // The places list gets its widest entry plus both frames and two 'x' widths, but at most a
        // quarter of the planned width: a need of 250 in 800 gives 200 and 600.
        const int side = std::min(need, total / 4);
        splitter->setSizes({side, total - side});
    }
    return dialog;
}

} // namespace UI
