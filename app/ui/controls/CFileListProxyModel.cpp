#include "app/ui/controls/CFileListProxyModel.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>

#include "app/utility/StringTable.h"

namespace UI {

QString CFileListProxyModel::TypeText(bool isDir, bool isFile, const QString& suffix) {
    if (isDir) {
        return QStringLiteral("ファイル フォルダー");
    }
    if (!isFile) {
        return QStringLiteral("不明");
    }
    if (suffix.isEmpty()) {
        return QStringLiteral("ファイル");
    }
    return suffix.toUpper() + QStringLiteral(" ファイル");
}

QString CFileListProxyModel::SizeText(qint64 bytes) {
    if (bytes < 1024) {
        return QString::number(bytes) + QLatin1Char(' ') +
               QString::fromStdWString(
                   VRAX::PortableTivorn::LoadString(VRAX::PortableTivorn::IDS_BYTE_UNIT));
    }
    return QLocale(QLocale::Japanese, QLocale::Japan)
        .formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

QVariant CFileListProxyModel::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files == nullptr || role != Qt::DisplayRole || index.column() == COLUMN_NAME) {
        return QIdentityProxyModel::data(index, role);
    }
    const QFileInfo info = files->fileInfo(mapToSource(index));
    switch (index.column()) {
    case COLUMN_SIZE:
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
