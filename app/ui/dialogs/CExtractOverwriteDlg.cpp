/*
 * Builds the question shown when an extracted file would replace an existing one. It shows a
 * warning icon with a headline naming the file, one row per file with its icon and RecordText's
 * size and time, and five answer buttons. Each button goes through Choose, which stores its answer
 * and closes the window. Ask resets the answer to Cancel, runs the modal loop and returns what was
 * chosen.
 */
#include "app/ui/dialogs/CExtractOverwriteDlg.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeDatabase>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/shell/CVRAXPortableTivornUIUtility.h"
#include "app/ui/CMessageBox.h"
#include "app/utility/StringTable.h"

namespace UI {

using namespace VRAX::PortableTivorn;

namespace {

// The icon of a file of the same type as path (by its extension; the generic file icon when
// it has none). The path need not exist.
QIcon TypeIcon(const QString& path) {
    // Looks up the type from a made-up name with the same extension, matched by extension only, so
    // no file is read. It returns the theme icon for the type, else the type's generic icon, else
    // the provider's plain file icon.
    QFileIconProvider provider;
    const QString suffix = QFileInfo(path).suffix();
    if (!suffix.isEmpty()) {
        const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + suffix,
                                                               QMimeDatabase::MatchExtension);
        if (type.isValid() && !type.isDefault()) {
            const QIcon themed =
                QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
            if (!themed.isNull()) {
                return themed;
            }
        }
    }
    return provider.icon(QFileIconProvider::File);
}

QIcon ExistingIcon(const QString& path) {
    const QFileInfo info(path);
    // An existing file shows its own icon; a missing one, or one with no icon, falls back to the
    // icon of its type.
    if (info.exists()) {
        const QIcon icon = QFileIconProvider().icon(info);
        if (!icon.isNull()) {
            return icon;
        }
    }
    return TypeIcon(path);
}

} // namespace

QString CExtractOverwriteDlg::RecordText(const VRAXLibV3::OVFile::CWinFileAttributeData& record) {
    // The high word is widened before the shift so it is not lost: sizeHigh 1 and sizeLow 5 give
    // 4294967301 bytes.
    const std::uint64_t size = (std::uint64_t(record.sizeHigh) << 32) | record.sizeLow;
    return QString::fromStdWString(CVRAXPortableTivornUIUtility::FormatSize(size) + L"\n" +
                                   CVRAXPortableTivornUIUtility::FormatTime(record.writeTime));
}

CExtractOverwriteDlg::CExtractOverwriteDlg(QWidget* parent,
                                           const CExtractOverwriteQuestion& question)
    : QDialog(parent), m_headline(new QLabel(this)), m_existingText(new QLabel(this)),
      m_archivedText(new QLabel(this)) {
    setWindowTitle(CMessageBox::Title());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const QString path = CHostText::Display(question.path);
    const int iconSize = style()->pixelMetric(QStyle::PM_LargeIconSize);
    // Icons are drawn at least 32 pixels square, larger when the style asks for more.
    const int dpiIcon = std::max(32, iconSize);

    auto* warning = new QLabel(this);
    warning->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(dpiIcon, dpiIcon));
    const std::wstring format = LoadString(IDS_OVERWRITE_HEADLINE);
    // Only the file name, not its folder, replaces %s; plain text keeps any markup-like characters
    // in the name literal.
    m_headline->setText(
        QString::fromStdWString(format).replace(QStringLiteral("%s"), QFileInfo(path).fileName()));
    m_headline->setTextFormat(Qt::PlainText);
    m_headline->setWordWrap(true);

    auto* existingIcon = new QLabel(this);
    existingIcon->setPixmap(ExistingIcon(path).pixmap(dpiIcon, dpiIcon));
    auto* archivedIcon = new QLabel(this);
    // The archived copy is not on disk yet, so it gets the icon of its type.
    archivedIcon->setPixmap(TypeIcon(path).pixmap(dpiIcon, dpiIcon));
    m_existingText->setText(RecordText(question.existing));
    m_archivedText->setText(RecordText(question.archived));
    m_existingText->setTextFormat(Qt::PlainText);
    m_archivedText->setTextFormat(Qt::PlainText);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(warning, 0, Qt::AlignTop);
    top->addWidget(m_headline, 1);
    layout->addLayout(top);
    auto* files = new QGridLayout;
    // The left margin lines the file rows up past the warning icon's width.
    files->setContentsMargins(dpiIcon + 12, 6, 0, 6);
    files->setHorizontalSpacing(12);
    files->addWidget(existingIcon, 0, 0);
    files->addWidget(m_existingText, 0, 1);
    files->addWidget(archivedIcon, 1, 0);
    files->addWidget(m_archivedText, 1, 1);
    files->setColumnStretch(1, 1);
    layout->addLayout(files);

    const struct {
        EXTRACT_OVERWRITE_ANSWER answer;
        unsigned text;
    } answers[] = {{EXTRACT_OVERWRITE_YES, IDS_ANSWER_YES},
                   {EXTRACT_OVERWRITE_YES_ALL, IDS_ANSWER_YES_ALL},
                   {EXTRACT_OVERWRITE_NO, IDS_ANSWER_NO},
                   {EXTRACT_OVERWRITE_NO_ALL, IDS_ANSWER_NO_ALL},
                   {EXTRACT_OVERWRITE_CANCEL, IDS_CANCEL}};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (const auto& entry : answers) {
        auto* button = new QPushButton(QString::fromStdWString(LoadString(entry.text)), this);
        // No button takes Enter by focus; Enter stays on the Yes button, which is set as default
        // below.
        button->setAutoDefault(false);
        m_buttons[entry.answer] = button;
        buttons->addWidget(button);
        const EXTRACT_OVERWRITE_ANSWER answer = entry.answer;
        connect(button, &QPushButton::clicked, this, [this, answer] { Choose(answer); });
    }
    m_buttons[EXTRACT_OVERWRITE_YES]->setDefault(true);
    layout->addLayout(buttons);
}

QPushButton* CExtractOverwriteDlg::Button(EXTRACT_OVERWRITE_ANSWER answer) const {
    // Any answer after EXTRACT_OVERWRITE_NO_ALL in the enum's order gets null.
    return answer <= EXTRACT_OVERWRITE_NO_ALL ? m_buttons[answer] : nullptr;
}

void CExtractOverwriteDlg::Choose(EXTRACT_OVERWRITE_ANSWER answer) {
    m_answer = answer;
    // Cancel rejects and every other answer accepts; Ask returns m_answer only after an accept.
    if (answer == EXTRACT_OVERWRITE_CANCEL) {
        reject();
    } else {
        accept();
    }
}

EXTRACT_OVERWRITE_ANSWER CExtractOverwriteDlg::Ask() {
    // Closing the window or Escape leave the answer at Cancel.
    m_answer = EXTRACT_OVERWRITE_CANCEL;
    if (exec() != QDialog::Accepted) {
        return EXTRACT_OVERWRITE_CANCEL;
    }
    return m_answer;
}

} // namespace UI
