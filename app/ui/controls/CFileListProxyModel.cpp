/*
 * Rewrites the display texts of the size, type and date columns of a QFileSystemModel behind an
 * identity proxy, leaving the name column and every other role to the source. data looks up the
 * entry's QFileInfo through mapToSource and passes plain values to the static TypeText and
 * SizeText, so those two can be called without any model.
 */
#include "app/ui/controls/CFileListProxyModel.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>

#include "app/utility/CLanguage.h"
#include "app/utility/StringTable.h"

namespace UI {

// Checked in order: a folder comes first, anything that is neither a folder nor a regular file is
// unknown, and only files get the extension text, e.g. suffix "qbox" is upper-cased to "QBOX"
// before it fills %1.
QString CFileListProxyModel::TypeText(bool isDir, bool isFile, const QString& suffix) {
    if (isDir) {
        return tr("ファイル フォルダー");
    }
    if (!isFile) {
        return tr("不明");
    }
    if (suffix.isEmpty()) {
        return tr("ファイル");
    }
    //: a file's type by its extension, as in "QBOX ファイル"
    return tr("%1 ファイル").arg(suffix.toUpper());
}

QString CFileListProxyModel::SizeText(qint64 bytes) {
    // Below 1024 the count is shown whole with the string-table unit, e.g. 1023 gives "1023 " and
    // that unit; from 1024 on the locale formats it, so 1536 becomes 1.5 KB.
    if (bytes < 1024) {
        return QString::number(bytes) + QLatin1Char(' ') +
               QString::fromStdWString(
                   VRAX::PortableTivorn::LoadString(VRAX::PortableTivorn::IDS_BYTE_UNIT));
    }
    // One decimal and 1024-based units with the short names in both languages ("1.0 GB"),
    // where Qt's English default would say "1.00 GiB".
    const QLocale locale =
        VRAX::PortableTivorn::CLanguage::Current() == VRAX::PortableTivorn::LANGUAGE_JAPANESE
            ? QLocale(QLocale::Japanese, QLocale::Japan)
            : QLocale(QLocale::English, QLocale::UnitedStates);
    return locale.formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

QVariant CFileListProxyModel::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // Only the display text from a QFileSystemModel source is rewritten; a different source, other
    // roles such as icons, and the name column pass through unchanged.
    if (files == nullptr || role != Qt::DisplayRole || index.column() == COLUMN_NAME) {
        return QIdentityProxyModel::data(index, role);
    }
    const QFileInfo info = files->fileInfo(mapToSource(index));
    switch (index.column()) {
    case COLUMN_SIZE:
        // Folders and other non-files get an empty size cell instead of a byte count.
        return info.isFile() ? SizeText(info.size()) : QString();
    case COLUMN_TYPE:
        return TypeText(info.isDir(), info.isFile(), info.suffix());
    case COLUMN_DATE:
        return info.lastModified().toString(QStringLiteral("yyyy/MM/dd H:mm"));
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

} // namespace UI
