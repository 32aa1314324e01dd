#pragma once
#include <QIdentityProxyModel>

namespace UI {

// Qt's file dialog's list alike in both languages: the type column says "ファイル フォルダー"
// or "QBOX ファイル" ("File folder", "QBOX file") from the extension (Qt takes those words from
// contexts its Japanese catalogue lacks, and a file's type from the MIME database, which knows
// neither .qbox nor .key: "unknown" showed), sizes in バイト/KB/MB with one decimal, dates as
// yyyy/MM/dd H:mm. Sits between the dialog and its QFileSystemModel.
class CFileListProxyModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    enum COLUMN { COLUMN_NAME, COLUMN_SIZE, COLUMN_TYPE, COLUMN_DATE };

    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The texts for one entry, also for tests.
    static QString TypeText(bool isDir, bool isFile, const QString& suffix);
    static QString SizeText(qint64 bytes);
};

} // namespace UI
