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

#include "app/shell/CVRAXPortableTivornExtractParam.h"
#include "app/shell/CVRAXPortableTivornUIUtility.h"
#include "app/ui/CMessageBox.h"
#include "app/ui/controls/CDropEditBrowseCtrl.h"
#include "app/ui/dialogs/CExtractInputDialogs.h"
#include "app/utility/StringTable.h"
#include "library/utility/VRAXV3Error.h"

namespace UI {

using namespace VRAX::PortableTivorn;

CExtractWizardBasePage::CExtractWizardBasePage(CVRAXPortableTivornExtractParam& param,
                                               CExtractInputCheck& check)
    : m_param(param), m_check(check) {}

// --- select file

CExtractWizardSelectFilePage::CExtractWizardSelectFilePage(CVRAXPortableTivornExtractParam& param,
                                                           CExtractInputCheck& check)
    : CExtractWizardBasePage(param, check), m_file(CreateContainerField(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("復号化するファイルを指定してください")));
    layout->addWidget(m_file);
    layout->addStretch(1);
    setAcceptDrops(true);
}

void CExtractWizardSelectFilePage::initializePage() {
    if (m_param.opened == 1) {
        m_file->SetText(QString::fromStdWString(m_param.sourcePath));
    }
}

bool CExtractWizardSelectFilePage::validatePage() {
    std::wstring path = m_file->Text().toStdWString();
    return m_check.SelectFile(path);
}

QWidget* CExtractWizardSelectFilePage::Field(EXTRACT_FIELD field) const {
    return field == EXTRACT_FIELD_SOURCE ? m_file : nullptr;
}

void CExtractWizardSelectFilePage::dragEnterEvent(QDragEnterEvent* event) {
    if (!FirstDroppedPath(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void CExtractWizardSelectFilePage::dropEvent(QDropEvent* event) {
    const QString path = FirstDroppedPath(event->mimeData());
    if (!path.isEmpty()) {
        m_file->SetText(path);
        event->acceptProposedAction();
    }
}

// --- password

CExtractWizardAuthPasswordPage::CExtractWizardAuthPasswordPage(
    CVRAXPortableTivornExtractParam& param, CExtractInputCheck& check, IExtractDialogs& dialogs)
    : CExtractWizardBasePage(param, check), m_dialogs(dialogs),
      m_password(CreatePasswordEdit(this)), m_keyFile(CreateKeyFileField(this)),
      m_comment(new QPushButton(QStringLiteral("コメント..."), this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("パスワードを入力、またはファイルを指定してください")));
    layout->addWidget(m_password);
    layout->addWidget(m_keyFile);
    auto* row = new QHBoxLayout;
    row->addWidget(m_comment);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    m_comment->setAutoDefault(false);
    connect(m_comment, &QPushButton::clicked, this,
            [this] { CMessageBox::Information(this, m_commentText); });
}

bool CExtractWizardAuthPasswordPage::AuthenticateAutomatically() {
    try {
        return m_param.AuthenticateAutomatically(m_dialogs) ==
               CVRAXPortableTivornExtractParam::AUTH_UNLOCKED;
    } catch (...) {
        return false;
    }
}

void CExtractWizardAuthPasswordPage::initializePage() {
    m_unlocked = false;
    m_commentText.clear();
    try {
        m_commentText = m_param.archive.GetInformation();
    } catch (_VRAXV3_ERROR) {
    }
    m_comment->setEnabled(!m_commentText.empty());
    // A fitting certificate unlocks without typing: straight on to the next page, once the
    // page is shown.
    QTimer::singleShot(0, this, [this] {
        if (wizard() == nullptr || wizard()->currentPage() != this) {
            return;
        }
        if (AuthenticateAutomatically()) {
            m_unlocked = true;
            wizard()->next();
        } else {
            m_password->setFocus();
        }
    });
}

bool CExtractWizardAuthPasswordPage::validatePage() {
    if (m_unlocked) {
        return true;
    }
    m_unlocked = m_check.Password(PasswordInput(m_password, m_keyFile));
    return m_unlocked;
}

void CExtractWizardAuthPasswordPage::OnDeviceChanged() {
    if (m_inDeviceChange || wizard() == nullptr || wizard()->currentPage() != this) {
        return;
    }
    m_inDeviceChange = true;
    const bool unlocked = AuthenticateAutomatically();
    m_inDeviceChange = false;
    if (unlocked) {
        m_unlocked = true;
        wizard()->next();
    }
}

QWidget* CExtractWizardAuthPasswordPage::Field(EXTRACT_FIELD field) const {
    switch (field) {
    case EXTRACT_FIELD_PASSWORD:
        return m_password;
    case EXTRACT_FIELD_KEY_FILE:
        return m_keyFile;
    default:
        return nullptr;
    }
}

// --- options

CExtractWizardOptionPage::CExtractWizardOptionPage(CVRAXPortableTivornExtractParam& param,
                                                   CExtractInputCheck& check)
    : CExtractWizardBasePage(param, check) {
    const char* labels[4] = {"フォルダーを自動作成する", "二重にフォルダーを作成しない",
                             "上書きの確認を行う", "更新日時が同じまたは新しい場合は確認しない"};
    // Every wizard starts from these, not from the saved settings.
    const bool initial[4] = {true, true, true, false};
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 4; ++i) {
        m_boxes[i] = new QCheckBox(QString::fromUtf8(labels[i]), this);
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

void CExtractWizardOptionPage::UpdateEnabled() {
    m_boxes[1]->setEnabled(m_boxes[0]->isChecked());
    m_boxes[3]->setEnabled(m_boxes[2]->isChecked());
}

bool CExtractWizardOptionPage::validatePage() {
    m_param.options.autoCreateFolder = VRAX::SettingSwitchOf(m_boxes[0]->isChecked());
    m_param.options.notCreateDoubleFolder = VRAX::SettingSwitchOf(m_boxes[1]->isChecked());
    m_param.options.askOverwrite = VRAX::SettingSwitchOf(m_boxes[2]->isChecked());
    m_param.options.notAskOverwriteNewDate = VRAX::SettingSwitchOf(m_boxes[3]->isChecked());
    return true;
}

// --- output folder

CExtractWizardOutputPage::CExtractWizardOutputPage(CVRAXPortableTivornExtractParam& param,
                                                   CExtractInputCheck& check)
    : CExtractWizardBasePage(param, check),
      m_folder(new CDropEditBrowseCtrl(CDropEditBrowseCtrl::BROWSE_MODE_FOLDER, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_folder);
    layout->addWidget(CreateOutputNote(this));
    layout->addStretch(1);
}

bool CExtractWizardOutputPage::validatePage() {
    std::wstring folder = m_folder->Text().toStdWString();
    const bool accepted = m_check.OutputFolder(folder);
    if (m_folder->Text().isEmpty()) {
        m_folder->SetText(QString::fromStdWString(folder));
    }
    if (accepted) {
        m_param.outputFolder = CVRAXPortableTivornUIUtility::RemoveTrailingSeparator(folder);
    }
    return accepted;
}

QWidget* CExtractWizardOutputPage::Field(EXTRACT_FIELD field) const {
    return field == EXTRACT_FIELD_OUTPUT ? m_folder : nullptr;
}

// --- the sheet

CExtractWizardSheet::CExtractWizardSheet(QWidget* parent, CVRAXPortableTivornExtractParam& param,
                                         IExtractDialogs& dialogs, std::chrono::milliseconds tick)
    : QWizard(parent), m_check(param, dialogs, tick),
      m_passwordPage(new CExtractWizardAuthPasswordPage(param, m_check, dialogs)) {
    setWindowTitle(QString::fromStdWString(LoadString(IDS_WIZARD_CAPTION)));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage, true);
    setOption(QWizard::NoDefaultButton, false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setButtonText(QWizard::FinishButton, QString::fromStdWString(LoadString(IDS_WIZARD_FINISH)));
    setButtonText(QWizard::BackButton, QStringLiteral("< 戻る(&B)"));
    setButtonText(QWizard::NextButton, QStringLiteral("次へ(&N) >"));
    setButtonText(QWizard::CancelButton, QStringLiteral("キャンセル"));
    setPage(PAGE_SELECT_FILE, new CExtractWizardSelectFilePage(param, m_check));
    setPage(PAGE_PASSWORD, m_passwordPage);
    setPage(PAGE_OPTION, new CExtractWizardOptionPage(param, m_check));
    setPage(PAGE_OUTPUT, new CExtractWizardOutputPage(param, m_check));
    // A container already opened skips the file page.
    setStartId(param.opened == 1 ? PAGE_PASSWORD : PAGE_SELECT_FILE);
    setMinimumWidth(460);
}

QWidget* CExtractWizardSheet::Field(EXTRACT_FIELD field) const {
    const auto* page = dynamic_cast<const IFieldHolder*>(currentPage());
    return page != nullptr ? page->Field(field) : nullptr;
}

void CExtractWizardSheet::OnDeviceChanged() {
    m_passwordPage->OnDeviceChanged();
}

} // namespace UI
