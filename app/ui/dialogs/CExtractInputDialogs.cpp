/*
 * Builds the extraction's input dialogs on CExtractInputDialog. Each one lays out its fields in
 * Content(), reports them through Field by EXTRACT_FIELD id, and in Confirm hands the typed values
 * to the check function it was given. The free helpers create the shared fields and turn the
 * password edit's text into the encrypted holder that the checks take. The password dialog can
 * also close itself when a device change lets the certificates-only unlock succeed.
 */
#include "app/ui/dialogs/CExtractInputDialogs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/CMessageBox.h"
#include "app/ui/controls/CDropEditBrowseCtrl.h"
#include "app/ui/controls/CSystemIconComboBoxEx.h"
#include "app/ui/dialogs/CPasswordFields.h"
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

// Goes through UCS-4 so each code point, including one written as a surrogate pair, becomes one
// wchar_t; reserving by UTF-16 length is never less than the code-point count. The plain copy sits
// in a secure string until Set hands it to the holder.
CExtractPasswordInput PasswordInput(const QLineEdit* password, const CDropEditBrowseCtrl* keyFile) {
    CExtractPasswordInput input;
    const QString typed = password->text();
    secure::STL::wstring plain;
    plain.reserve(static_cast<std::size_t>(typed.size()));
    for (const uint code : typed.toUcs4()) {
        plain.push_back(static_cast<wchar_t>(code));
    }
    input.password.Set(plain);
    input.keyFilePath = CHostText::FromQString(keyFile->Text());
    return input;
}

QLabel* CreateOutputNote(QWidget* parent) {
    return new QLabel(Text(IDS_OUTPUT_EMPTY_NOTE), parent);
}

// --- select file

CExtractSelectFileDlg::CExtractSelectFileDlg(QWidget* parent, CSelectFileCheck check,
                                             const QString& path)
    : CExtractInputDialog(parent), m_check(std::move(check)), m_file(CreateContainerField(this)) {
    // The same text serves as the label above the field and as the field's prompt.
    const QString prompt = tr("復号化するファイルを指定してしてください");
    Content()->addWidget(new QLabel(prompt));
    Content()->addWidget(m_file);
    m_file->SetPrompt(prompt);
    m_file->SetText(path);
    m_file->setMinimumWidth(360);
}

QWidget* CExtractSelectFileDlg::Field(EXTRACT_FIELD field) const {
    // Only the source field belongs to this dialog; any other id gives null.
    return field == EXTRACT_FIELD_SOURCE ? m_file : nullptr;
}

bool CExtractSelectFileDlg::Confirm() {
    // The check gets the path as typed, even an empty one, and its answer alone decides whether
    // the dialog closes.
    std::wstring path = CHostText::FromQString(m_file->Text());
    return m_check(path);
}

// --- password

CExtractAuthPasswordDlg::CExtractAuthPasswordDlg(QWidget* parent, const std::wstring& comment,
                                                 CPasswordCheck check,
                                                 std::function<bool()> autoUnlock)
    : CExtractInputDialog(parent), m_check(std::move(check)), m_autoUnlock(std::move(autoUnlock)),
      m_fields(new CPasswordFields(this)) {
    Content()->addWidget(m_fields);
    m_fields->SetComment(comment);
    m_fields->PasswordEdit()->setMinimumWidth(360);
    m_fields->setFocus();
}

QWidget* CExtractAuthPasswordDlg::Field(EXTRACT_FIELD field) const {
    return m_fields->Field(field);
}

QLineEdit* CExtractAuthPasswordDlg::PasswordEdit() const {
    return m_fields->PasswordEdit();
}

CDropEditBrowseCtrl* CExtractAuthPasswordDlg::KeyFileField() const {
    return m_fields->KeyFileField();
}

QPushButton* CExtractAuthPasswordDlg::CommentButton() const {
    return m_fields->CommentButton();
}

bool CExtractAuthPasswordDlg::Confirm() {
    return m_check(m_fields->Input());
}

// Runs only while the dialog is shown. When the fields report an unlock by autoUnlock, the dialog
// closes as Accepted without Confirm or the password check.
void CExtractAuthPasswordDlg::OnDeviceChanged() {
    if (isVisible() && m_fields->OnDeviceChanged(m_autoUnlock)) {
        accept();
    }
}

// --- PIN

CExtractAuthPasscodeDlg::CExtractAuthPasscodeDlg(QWidget* parent,
                                                 const std::vector<const VRAX::CDeviceKey*>& keys,
                                                 CPinCheck check)
    : CExtractInputDialog(parent), m_check(std::move(check)),
      m_keys(new CSystemIconComboBoxEx(this)), m_pin(CreatePasswordEdit(this)) {
    // The prompt's two lines as two labels with a gap between them: many Japanese faces have
    // no leading, and one label's lines then touch.
    auto* prompt = new QVBoxLayout;
    // At least 2 pixels, otherwise a quarter of the line height: a height of 17 gives 17 / 4 = 4.
    prompt->setSpacing(qMax(2, fontMetrics().height() / 4));
    for (const QString& line : Text(IDS_PIN_PROMPT).split(QLatin1Char('\n'))) {
        prompt->addWidget(new QLabel(line, this));
    }
    Content()->addLayout(prompt);
    Content()->addWidget(m_keys);
    // The PIN field's own label, which also takes the focus to it (Alt+P).
    auto* pinRow = new QHBoxLayout;
    auto* pinLabel = new QLabel(tr("暗証番号(&P):"), this);
    pinLabel->setBuddy(m_pin);
    pinRow->addWidget(pinLabel);
    pinRow->addWidget(m_pin, 1);
    Content()->addLayout(pinRow);
    m_keys->setAccessibleName(tr("証明書"));
    m_pin->setAccessibleName(tr("暗証番号"));
    // Four characters at most, for typed and pasted text alike.
    m_pin->setMaxLength(4);
    // Typed characters must be digits; pasted text is taken as it is and checked as a PIN.
    m_pin->installEventFilter(this);
    m_keys->SetKeys(keys);
    // With a single certificate there is nothing to choose, so typing starts in the PIN field.
    if (keys.size() == 1) {
        m_pin->setFocus();
    } else {
        m_keys->setFocus();
    }
}

int CExtractAuthPasscodeDlg::exec() {
    // With no certificate to choose from, this returns Rejected without showing the window.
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
        // Backspace, arrows and other keys without printable text pass. So do Ctrl and Alt chords,
        // which keeps pasting and the Alt shortcuts working.
        const bool printable = !text.isEmpty() && text.at(0).isPrint();
        const bool command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        // Returning true swallows the key, so a typed letter never reaches the field.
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
    // currentIndex is -1 when the list has no selection; the check is then not called and the
    // dialog stays open.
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
    m_folder->SetPrompt(tr("出力先フォルダー"));
}

QWidget* CExtractSelectOutputPathDlg::Field(EXTRACT_FIELD field) const {
    return field == EXTRACT_FIELD_OUTPUT ? m_folder : nullptr;
}

bool CExtractSelectOutputPathDlg::Confirm() {
    // The check takes the folder by reference. On acceptance, the value it leaves is written back
    // to the field and kept as the result that Folder() returns.
    std::wstring folder = CHostText::FromQString(m_folder->Text());
    // A refused folder stays as typed, its text selected by the check's balloon.
    if (!m_check(folder)) {
        return false;
    }
    m_folder->SetText(CHostText::ToQString(folder));
    m_result = m_folder->Text();
    return true;
}

} // namespace UI
