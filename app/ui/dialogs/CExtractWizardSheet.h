#pragma once
#include <chrono>

#include <QWizard>
#include <QWizardPage>

#include "app/shell/CExtractInputCheck.h"
#include "app/ui/dialogs/IFieldHolder.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace VRAX::PortableTivorn {
class CVRAXPortableTivornExtractParam;
}

namespace UI {

class CDropEditBrowseCtrl;

// Base of the wizard's pages: each runs the driver's check of its input on Next or Finish and
// stays while it fails.
class CExtractWizardBasePage : public QWizardPage, public IFieldHolder {
    Q_OBJECT
public:
    CExtractWizardBasePage(VRAX::PortableTivorn::CVRAXPortableTivornExtractParam& param,
                           VRAX::PortableTivorn::CExtractInputCheck& check);

protected:
    VRAX::PortableTivorn::CVRAXPortableTivornExtractParam& m_param;
    VRAX::PortableTivorn::CExtractInputCheck& m_check;
};

class CExtractWizardSelectFilePage final : public CExtractWizardBasePage {
    Q_OBJECT
public:
    CExtractWizardSelectFilePage(VRAX::PortableTivorn::CVRAXPortableTivornExtractParam& param,
                                 VRAX::PortableTivorn::CExtractInputCheck& check);
    void initializePage() override;
    bool validatePage() override;
    QWidget* Field(VRAX::PortableTivorn::EXTRACT_FIELD field) const override;
    CDropEditBrowseCtrl* FileField() const { return m_file; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    CDropEditBrowseCtrl* m_file;
};

class CExtractWizardAuthPasswordPage final : public CExtractWizardBasePage {
    Q_OBJECT
public:
    CExtractWizardAuthPasswordPage(VRAX::PortableTivorn::CVRAXPortableTivornExtractParam& param,
                                   VRAX::PortableTivorn::CExtractInputCheck& check,
                                   VRAX::PortableTivorn::IExtractDialogs& dialogs);
    void initializePage() override;
    bool validatePage() override;
    QWidget* Field(VRAX::PortableTivorn::EXTRACT_FIELD field) const override;
    QLineEdit* PasswordEdit() const { return m_password; }
    CDropEditBrowseCtrl* KeyFileField() const { return m_keyFile; }
    QPushButton* CommentButton() const { return m_comment; }

public slots:
    // A USB memory was attached: a certificate on it may unlock the container by itself.
    void OnDeviceChanged();

private:
    // The certificates-only unlock; true when it unlocked (the page then moves on).
    bool AuthenticateAutomatically();

    VRAX::PortableTivorn::IExtractDialogs& m_dialogs;
    QLineEdit* m_password;
    CDropEditBrowseCtrl* m_keyFile;
    QPushButton* m_comment;
    std::wstring m_commentText;
    bool m_unlocked = false;
    bool m_inDeviceChange = false;
};

class CExtractWizardOptionPage final : public CExtractWizardBasePage {
    Q_OBJECT
public:
    CExtractWizardOptionPage(VRAX::PortableTivorn::CVRAXPortableTivornExtractParam& param,
                             VRAX::PortableTivorn::CExtractInputCheck& check);
    bool validatePage() override;
    QWidget* Field(VRAX::PortableTivorn::EXTRACT_FIELD) const override { return nullptr; }
    QCheckBox* Box(int index) const { return m_boxes[index]; }

private:
    void UpdateEnabled();
    QCheckBox* m_boxes[4];
};

class CExtractWizardOutputPage final : public CExtractWizardBasePage {
    Q_OBJECT
public:
    CExtractWizardOutputPage(VRAX::PortableTivorn::CVRAXPortableTivornExtractParam& param,
                             VRAX::PortableTivorn::CExtractInputCheck& check);
    bool validatePage() override;
    QWidget* Field(VRAX::PortableTivorn::EXTRACT_FIELD field) const override;
    CDropEditBrowseCtrl* FolderField() const { return m_folder; }

private:
    CDropEditBrowseCtrl* m_folder;
};

// The four-page extraction wizard: container, secret, options, output folder.
class CExtractWizardSheet final : public QWizard, public IFieldHolder {
    Q_OBJECT
public:
    enum PAGE_ID { PAGE_SELECT_FILE = 0, PAGE_PASSWORD = 1, PAGE_OPTION = 2, PAGE_OUTPUT = 3 };

    CExtractWizardSheet(QWidget* parent,
                        VRAX::PortableTivorn::CVRAXPortableTivornExtractParam& param,
                        VRAX::PortableTivorn::IExtractDialogs& dialogs,
                        std::chrono::milliseconds tick = std::chrono::milliseconds(1000));

    QWidget* Field(VRAX::PortableTivorn::EXTRACT_FIELD field) const override;
    CExtractWizardAuthPasswordPage* PasswordPage() const { return m_passwordPage; }

public slots:
    void OnDeviceChanged();

private:
    VRAX::PortableTivorn::CExtractInputCheck m_check;
    CExtractWizardAuthPasswordPage* m_passwordPage;
};

} // namespace UI
