/*
 * Offers the same extraction inputs as a wizard of four pages, each holding a reference to one
 * shared CExtractInputCheck. Each page's validatePage asks that check before Next or Finish may
 * move on. The sheet starts on the password page when a container is already open, runs that
 * page's Activate on every arrival, and forwards device changes to it. Field looks only at the
 * current page.
 */
#include "app/ui/dialogs/CExtractWizardSheet.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/shell/CVRAXPortableTivornUIUtility.h"
#include "app/ui/CMessageBox.h"
#include "app/ui/controls/CDropEditBrowseCtrl.h"
#include "app/ui/dialogs/CExtractInputDialogs.h"
#include "app/ui/dialogs/CPasswordFields.h"
#include "app/utility/StringTable.h"
#include "library/utility/VRAXV3Error.h"

namespace UI {

using namespace VRAX::PortableTivorn;

// Pages keep the check by reference, so it must outlive the sheet.
CExtractWizardBasePage::CExtractWizardBasePage(CExtractInputCheck& check) : m_check(check) {}

// --- select file

CExtractWizardSelectFilePage::CExtractWizardSelectFilePage(CExtractInputCheck& check)
    : CExtractWizardBasePage(check), m_file(CreateContainerField(this)) {
    auto* layout = new QVBoxLayout(this);
    const QString prompt = QString::fromStdWString(LoadString(IDS_NO_CONTAINER));
    layout->addWidget(new QLabel(prompt));
    layout->addWidget(m_file);
    m_file->SetPrompt(prompt);
    layout->addStretch(1);
    setAcceptDrops(true);
}

void CExtractWizardSelectFilePage::initializePage() {
    // Only an opened container prefills the field; otherwise the field starts blank.
    if (m_check.IsOpened()) {
        m_file->SetText(CHostText::ToQString(m_check.SourcePath()));
    }
}

bool CExtractWizardSelectFilePage::validatePage() {
    std::wstring path = CHostText::FromQString(m_file->Text());
    // SelectFile's answer decides whether Next leaves the page.
    return m_check.SelectFile(path);
}

QWidget* CExtractWizardSelectFilePage::Field(EXTRACT_FIELD field) const {
    return field == EXTRACT_FIELD_SOURCE ? m_file : nullptr;
}

void CExtractWizardSelectFilePage::dragEnterEvent(QDragEnterEvent* event) {
    // Drags that carry no usable path are refused, so no drop is offered.
    if (!FirstDroppedPath(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void CExtractWizardSelectFilePage::dropEvent(QDropEvent* event) {
    const QString path = FirstDroppedPath(event->mimeData());
    if (!path.isEmpty()) {
        // A drop only fills the field; the path is checked when Next is pressed.
        m_file->SetText(path);
        event->acceptProposedAction();
    }
}

// --- password

CExtractWizardAuthPasswordPage::CExtractWizardAuthPasswordPage(CExtractInputCheck& check)
    : CExtractWizardBasePage(check), m_fields(new CPasswordFields(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fields);
    layout->addStretch(1);
}

QLineEdit* CExtractWizardAuthPasswordPage::PasswordEdit() const {
    return m_fields->PasswordEdit();
}

CDropEditBrowseCtrl* CExtractWizardAuthPasswordPage::KeyFileField() const {
    return m_fields->KeyFileField();
}

QPushButton* CExtractWizardAuthPasswordPage::CommentButton() const {
    return m_fields->CommentButton();
}

void CExtractWizardAuthPasswordPage::Activate() {
    // Cleared so a leftover flag cannot let Next skip the password check.
    m_unlocked = false;
    m_fields->SetComment(m_check.Comment());
    // A fitting certificate unlocks without typing: straight on to the next page, once the
    // page is shown, whether it was reached by Next or by Back.
    QTimer::singleShot(0, this, [this] {
        if (wizard() == nullptr || wizard()->currentPage() != this) {
            return;
        }
        // A certificate that unlocks moves straight on; otherwise the focus goes to the password
        // fields.
        if (m_check.TryCertificates()) {
            MoveOnUnlocked();
        } else {
            m_fields->setFocus();
        }
    });
}

void CExtractWizardAuthPasswordPage::MoveOnUnlocked() {
    // The flag is set only for the length of next(), so validatePage lets this one move through
    // and no later Next.
    m_unlocked = true;
    wizard()->next();
    m_unlocked = false;
}

bool CExtractWizardAuthPasswordPage::validatePage() {
    // Only the move a certificate made passes without the check; Next by the user always
    // checks the fields.
    return m_unlocked || m_check.Password(m_fields->Input());
}

void CExtractWizardAuthPasswordPage::OnDeviceChanged() {
    // Ignored unless this page is showing.
    if (wizard() == nullptr || wizard()->currentPage() != this) {
        return;
    }
    if (m_fields->OnDeviceChanged([this] { return m_check.TryCertificates(); })) {
        MoveOnUnlocked();
    }
}

QWidget* CExtractWizardAuthPasswordPage::Field(EXTRACT_FIELD field) const {
    return m_fields->Field(field);
}

// --- options

CExtractWizardOptionPage::CExtractWizardOptionPage(CExtractInputCheck& check)
    : CExtractWizardBasePage(check) {
    // Boxes 0 and 2 are the main options, and 1 and 3 their dependents, indented by 20 pixels.
    const unsigned labels[4] = {IDS_OPTION_MAKE_FOLDER, IDS_OPTION_NO_DOUBLE_FOLDER,
                                IDS_OPTION_CONFIRM_OVERWRITE, IDS_OPTION_SKIP_NOT_OLDER};
    // Every wizard starts from these, not from the saved settings.
    const bool initial[4] = {true, true, true, false};
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 4; ++i) {
        m_boxes[i] = new QCheckBox(QString::fromStdWString(LoadString(labels[i])), this);
        m_boxes[i]->setChecked(initial[i]);
        if (i % 2 == 1) {
            auto* indented = new QHBoxLayout;
            indented->addSpacing(20);
            indented->addWidget(m_boxes[i]);
            layout->addLayout(indented);
        } else {
            layout->addWidget(m_boxes[i]);
        }
    }
    layout->addStretch(1);
    for (int i : {0, 2}) {
        connect(m_boxes[i], &QCheckBox::toggled, this, &CExtractWizardOptionPage::UpdateEnabled);
    }
    UpdateEnabled();
}

// A dependent box is only disabled, not cleared, so validatePage still writes its checked state.
void CExtractWizardOptionPage::UpdateEnabled() {
    m_boxes[1]->setEnabled(m_boxes[0]->isChecked());
    m_boxes[3]->setEnabled(m_boxes[2]->isChecked());
}

bool CExtractWizardOptionPage::validatePage() {
    // Starts from the check's current options so settings not on this page are kept; the page
    // never refuses Next.
    VRAX::CExtractOptionSetting options = m_check.Options();
    options.autoCreateFolder = VRAX::SettingSwitchOf(m_boxes[0]->isChecked());
    options.notCreateDoubleFolder = VRAX::SettingSwitchOf(m_boxes[1]->isChecked());
    options.askOverwrite = VRAX::SettingSwitchOf(m_boxes[2]->isChecked());
    options.notAskOverwriteNewDate = VRAX::SettingSwitchOf(m_boxes[3]->isChecked());
    m_check.SetOptions(options);
    return true;
}

// --- output folder

CExtractWizardOutputPage::CExtractWizardOutputPage(CExtractInputCheck& check)
    : CExtractWizardBasePage(check),
      m_folder(new CDropEditBrowseCtrl(CDropEditBrowseCtrl::BROWSE_MODE_FOLDER, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_folder);
    layout->addWidget(CreateOutputNote(this));
    // Uses the dialog's translation context, so the wizard shares the dialog's translated prompt.
    m_folder->SetPrompt(CExtractSelectOutputPathDlg::tr("出力先フォルダー"));
    layout->addStretch(1);
}

bool CExtractWizardOutputPage::validatePage() {
    std::wstring folder = CHostText::FromQString(m_folder->Text());
    // The check takes the folder by reference. When the field was blank, the value it leaves is
    // shown in the field; a typed entry stays as typed, whatever the answer.
    const bool accepted = m_check.OutputFolder(folder);
    if (m_folder->Text().isEmpty()) {
        m_folder->SetText(CHostText::ToQString(folder));
    }
    // Only an accepted folder is stored for the extraction.
    if (accepted) {
        m_check.SetOutputFolder(folder);
    }
    return accepted;
}

QWidget* CExtractWizardOutputPage::Field(EXTRACT_FIELD field) const {
    return field == EXTRACT_FIELD_OUTPUT ? m_folder : nullptr;
}

// --- the sheet

CExtractWizardSheet::CExtractWizardSheet(QWidget* parent, CExtractInputCheck& steps)
    : QWizard(parent), m_passwordPage(new CExtractWizardAuthPasswordPage(steps)) {
    setWindowTitle(QString::fromStdWString(LoadString(IDS_WIZARD_CAPTION)));
    setWizardStyle(QWizard::ClassicStyle);
    // The first page shown has no Back button, whichever page that is.
    setOption(QWizard::NoBackButtonOnStartPage, true);
    // Next and Finish stay default buttons, so Enter moves on.
    setOption(QWizard::NoDefaultButton, false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setButtonText(QWizard::FinishButton, QString::fromStdWString(LoadString(IDS_WIZARD_FINISH)));
    setButtonText(QWizard::BackButton, tr("< 戻る(&B)"));
    setButtonText(QWizard::NextButton, tr("次へ(&N) >"));
    setButtonText(QWizard::CancelButton, QString::fromStdWString(LoadString(IDS_CANCEL)));
    setPage(PAGE_SELECT_FILE, new CExtractWizardSelectFilePage(steps));
    setPage(PAGE_PASSWORD, m_passwordPage);
    setPage(PAGE_OPTION, new CExtractWizardOptionPage(steps));
    setPage(PAGE_OUTPUT, new CExtractWizardOutputPage(steps));
    // A container already opened skips the file page.
    setStartId(steps.IsOpened() ? PAGE_PASSWORD : PAGE_SELECT_FILE);
    // QWizard prepares a page only when Next reaches it; the password page runs its
    // activation on every arrival, Back included.
    connect(this, &QWizard::currentIdChanged, this, [this](int id) {
        if (id == PAGE_PASSWORD) {
            m_passwordPage->Activate();
        }
    });
    setMinimumWidth(460);
}

QWidget* CExtractWizardSheet::Field(EXTRACT_FIELD field) const {
    // A current page that is not an IFieldHolder, or no current page at all, gives null.
    const auto* page = dynamic_cast<const IFieldHolder*>(currentPage());
    return page != nullptr ? page->Field(field) : nullptr;
}

void CExtractWizardSheet::OnDeviceChanged() {
    // The page itself ignores the change unless it is the current one.
    m_passwordPage->OnDeviceChanged();
}

} // namespace UI
