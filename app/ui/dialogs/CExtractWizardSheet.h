#pragma once
#include <QWizard>
#include <QWizardPage>

#include "app/shell/CExtractInputCheck.h"
#include "app/ui/dialogs/IFieldHolder.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace UI {

class CDropEditBrowseCtrl;
class CPasswordFields;

// Base of the wizard's pages: each runs the driver's check of its input on Next or Finish and
// stays while it fails.
class CExtractWizardBasePage : public QWizardPage, public IFieldHolder {
    Q_OBJECT
public:
    explicit CExtractWizardBasePage(VRAX::PortableTivorn::CExtractInputCheck& check);

protected:
    VRAX::PortableTivorn::CExtractInputCheck& m_check;
};

class CExtractWizardSelectFilePage final : public CExtractWizardBasePage {
    Q_OBJECT
public:
    CExtractWizardSelectFilePage(VRAX::PortableTivorn::CExtractInputCheck& check);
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
    explicit CExtractWizardAuthPasswordPage(VRAX::PortableTivorn::CExtractInputCheck& check);
    // The page has become the current one (by Next, by Back or as the first page): loads the
    // comment and, once shown, lets a fitting certificate unlock and move on.
    void Activate();
    bool validatePage() override;
    QWidget* Field(VRAX::PortableTivorn::EXTRACT_FIELD field) const override;
    QLineEdit* PasswordEdit() const;
    CDropEditBrowseCtrl* KeyFileField() const;
    QPushButton* CommentButton() const;

public slots:
    // A USB memory was attached: a certificate on it may unlock the container by itself.
    void OnDeviceChanged();

private:
    // Next, passing the check: a certificate has unlocked the container.
    void MoveOnUnlocked();

    CPasswordFields* m_fields;
    bool m_unlocked = false;
};

class CExtractWizardOptionPage final : public CExtractWizardBasePage {
    Q_OBJECT
public:
    explicit CExtractWizardOptionPage(VRAX::PortableTivorn::CExtractInputCheck& check);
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
    explicit CExtractWizardOutputPage(VRAX::PortableTivorn::CExtractInputCheck& check);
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

    // steps: the driver's checks and the extraction's state, for the pages.
    CExtractWizardSheet(QWidget* parent, VRAX::PortableTivorn::CExtractInputCheck& steps);

    QWidget* Field(VRAX::PortableTivorn::EXTRACT_FIELD field) const override;
    CExtractWizardAuthPasswordPage* PasswordPage() const { return m_passwordPage; }

public slots:
    void OnDeviceChanged();

private:
    CExtractWizardAuthPasswordPage* m_passwordPage;
};

} // namespace UI
