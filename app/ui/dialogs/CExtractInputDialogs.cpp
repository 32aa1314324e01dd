#include "app/ui/dialogs/CExtractInputDialogs.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/CMessageBox.h"
#include "app/ui/controls/CDropEditBrowseCtrl.h"
#include "app/ui/controls/CSystemIconComboBoxEx.h"
#include "app/utility/StringTable.h"

namespace UI {

using namespace VRAX::PortableTivorn;

namespace {

QString Text(unsigned id) {
    return QString::fromStdWString(LoadString(id));
}

} // namespace

CDropEditBrowseCtrl* CreateContainerField(QWidget* parent) {
    auto* field = new CDropEditBrowseCtrl(CDropEditBrowseCtrl::BROWSE_MODE_FILE, parent);
    field->SetFilter(Text(IDS_FILTER_CONTAINER));
    field->SetDefaultExtension(QStringLiteral("qbox"));
    return field;
}

CDropEditBrowseCtrl* CreateKeyFileField(QWidget* parent) {
    auto* field = new CDropEditBrowseCtrl(CDropEditBrowseCtrl::BROWSE_MODE_FILE, parent);
    field->SetFilter(Text(IDS_FILTER_KEY_FILE));
    return field;
}

QLineEdit* CreatePasswordEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

CExtractPasswordInput PasswordInput(const QLineEdit* password, const CDropEditBrowseCtrl* keyFile) {
    CExtractPasswordInput input;
    const QString typed = password->text();
    secure::STL::wstring plain;
    plain.reserve(static_cast<std::size_t>(typed.size()));
    for (const uint code : typed.toUcs4()) {
        plain.push_back(static_cast<wchar_t>(code));
    }
    input.password.Set(plain);
    input.keyFilePath = keyFile->Text().toStdWString();
    return input;
}

QLabel* CreateOutputNote(QWidget* parent) {
    return new QLabel(QStringLiteral("空白を指定した場合は、デスクトップに出力します"), parent);
}

// --- select file

CExtractSelectFileDlg::CExtractSelectFileDlg(QWidget* parent, CSelectFileCheck check,
                                             const QString& path)
    : CExtractInputDialog(parent), m_check(std::move(check)), m_file(CreateContainerField(this)) {
    Content()->addWidget(new QLabel(QStringLiteral("復号化するファイルを指定してしてください")));
    Content()->addWidget(m_file);
    m_file->SetText(path);
    m_file->setMinimumWidth(360);
}

QWidget* CExtractSelectFileDlg::Field(EXTRACT_FIELD field) const {
    return field == EXTRACT_FIELD_SOURCE ? m_file : nullptr;
}

bool CExtractSelectFileDlg::Confirm() {
    std::wstring path = m_file->Text().toStdWString();
    return m_check(path);
}

// --- password

CExtractAuthPasswordDlg::CExtractAuthPasswordDlg(QWidget* parent, const std::wstring& comment,
                                                 CPasswordCheck check,
                                                 std::function<bool()> autoUnlock)
    : CExtractInputDialog(parent), m_commentText(comment), m_check(std::move(check)),
      m_autoUnlock(std::move(autoUnlock)), m_password(CreatePasswordEdit(this)),
      m_keyFile(CreateKeyFileField(this)),
      m_comment(new QPushButton(QStringLiteral("コメント..."), this)) {
    Content()->addWidget(
        new QLabel(QStringLiteral("パスワードを入力、またはファイルを指定してください")));
    Content()->addWidget(m_password);
    Content()->addWidget(m_keyFile);
    auto* row = new QHBoxLayout;
    row->addWidget(m_comment);
    row->addStretch(1);
    Content()->addLayout(row);
    m_comment->setAutoDefault(false);
    m_comment->setEnabled(!m_commentText.empty());
    connect(m_comment, &QPushButton::clicked, this,
            [this] { CMessageBox::Information(this, m_commentText); });
    m_password->setMinimumWidth(360);
    m_password->setFocus();
}

QWidget* CExtractAuthPasswordDlg::Field(EXTRACT_FIELD field) const {
    switch (field) {
    case EXTRACT_FIELD_PASSWORD:
        return m_password;
    case EXTRACT_FIELD_KEY_FILE:
        return m_keyFile;
    default:
        return nullptr;
    }
}

bool CExtractAuthPasswordDlg::Confirm() {
    return m_check(PasswordInput(m_password, m_keyFile));
}

void CExtractAuthPasswordDlg::OnDeviceChanged() {
    // Notifications arriving while one is handled (a PIN dialog is open) are dropped.
    if (m_inDeviceChange || !m_autoUnlock || !isVisible()) {
        return;
    }
    m_inDeviceChange = true;
    const bool unlocked = m_autoUnlock();
    m_inDeviceChange = false;
    if (unlocked) {
        accept();
    }
}

// --- PIN

CExtractAuthPasscodeDlg::CExtractAuthPasscodeDlg(QWidget* parent,
                                                 const std::vector<const VRAX::CDeviceKey*>& keys,
                                                 CPinCheck check)
    : CExtractInputDialog(parent), m_check(std::move(check)),
      m_keys(new CSystemIconComboBoxEx(this)), m_pin(CreatePasswordEdit(this)) {
    Content()->addWidget(new QLabel(QStringLiteral(
        "宛先指定ロックを解除するには暗証番号が必要です\n暗証番号を入力してください")));
    Content()->addWidget(m_keys);
    Content()->addWidget(m_pin);
    m_pin->setMaxLength(4);
    // Typed characters must be digits; pasted text is taken as it is and checked as a PIN.
    m_pin->installEventFilter(this);
    m_keys->SetKeys(keys);
    if (keys.size() == 1) {
        m_pin->setFocus();
    } else {
        m_keys->setFocus();
    }
}

int CExtractAuthPasscodeDlg::exec() {
    if (m_keys->count() == 0) {
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

QWidget* CExtractAuthPasscodeDlg::Field(EXTRACT_FIELD field) const {
    return field == EXTRACT_FIELD_PIN ? m_pin : nullptr;
}

bool CExtractAuthPasscodeDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pin && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const bool printable = !text.isEmpty() && text.at(0).isPrint();
        const bool command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        if (printable && !command && !text.at(0).isDigit()) {
            return true;
        }
    }
    return CExtractInputDialog::eventFilter(watched, event);
}

bool CExtractAuthPasscodeDlg::Confirm() {
    VRAX::CStringEncryptBuffer pin;
    secure::STL::wstring plain;
    for (const uint code : m_pin->text().toUcs4()) {
        plain.push_back(static_cast<wchar_t>(code));
    }
    pin.Set(plain);
    const int chosen = m_keys->currentIndex();
    return chosen >= 0 && m_check(static_cast<std::size_t>(chosen), pin);
}

// --- output folder

CExtractSelectOutputPathDlg::CExtractSelectOutputPathDlg(QWidget* parent, COutputFolderCheck check)
    : CExtractInputDialog(parent), m_check(std::move(check)),
      m_folder(new CDropEditBrowseCtrl(CDropEditBrowseCtrl::BROWSE_MODE_FOLDER, this)) {
    Content()->addWidget(m_folder);
    Content()->addWidget(CreateOutputNote(this));
    m_folder->setMinimumWidth(360);
}

QWidget* CExtractSelectOutputPathDlg::Field(EXTRACT_FIELD field) const {
    return field == EXTRACT_FIELD_OUTPUT ? m_folder : nullptr;
}

bool CExtractSelectOutputPathDlg::Confirm() {
    std::wstring folder = m_folder->Text().toStdWString();
    const bool accepted = m_check(folder);
    m_folder->SetText(QString::fromStdWString(folder));
    if (accepted) {
        m_result = m_folder->Text();
    }
    return accepted;
}

} // namespace UI
