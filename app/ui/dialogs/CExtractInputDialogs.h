#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/keys/CDeviceKey.h"
#include "app/shell/ExtractFrontEndTypes.h"
#include "app/ui/dialogs/CExtractInputDialog.h"

class QLabel;
class QLineEdit;

namespace UI {

class CDropEditBrowseCtrl;
class CPasswordFields;
class CSystemIconComboBoxEx;

// The container field with the open-file filter of containers.
CDropEditBrowseCtrl* CreateContainerField(QWidget* parent);
// The key-file field with the filter of every file.
CDropEditBrowseCtrl* CreateKeyFileField(QWidget* parent);
// The masked password edit.
QLineEdit* CreatePasswordEdit(QWidget* parent);
// The password edit's text and the key-file path as the driver takes them (the password
// straight into its encrypted holder).
VRAX::PortableTivorn::CExtractPasswordInput PasswordInput(const QLineEdit* password,
                                                          const CDropEditBrowseCtrl* keyFile);

// Which container to extract.
class CExtractSelectFileDlg final : public CExtractInputDialog {
    Q_OBJECT
public:
    CExtractSelectFileDlg(QWidget* parent, VRAX::PortableTivorn::CSelectFileCheck check,
                          const QString& path = {});
    QWidget* Field(VRAX::PortableTivorn::EXTRACT_FIELD field) const override;
    CDropEditBrowseCtrl* FileField() const { return m_file; }

protected:
    bool Confirm() override;

private:
    VRAX::PortableTivorn::CSelectFileCheck m_check;
    CDropEditBrowseCtrl* m_file;
};

// The password and/or key file; "コメント..." shows the container's comment.
class CExtractAuthPasswordDlg final : public CExtractInputDialog {
    Q_OBJECT
public:
    // autoUnlock: the certificates-only unlock, run when a USB memory arrives; true unlocked.
    CExtractAuthPasswordDlg(QWidget* parent, const std::wstring& comment,
                            VRAX::PortableTivorn::CPasswordCheck check,
                            std::function<bool()> autoUnlock = {});
    QWidget* Field(VRAX::PortableTivorn::EXTRACT_FIELD field) const override;
    QLineEdit* PasswordEdit() const;
    CDropEditBrowseCtrl* KeyFileField() const;
    QPushButton* CommentButton() const;

public slots:
    // A USB memory was attached: a certificate on it may unlock the container by itself.
    void OnDeviceChanged();

protected:
    bool Confirm() override;

private:
    VRAX::PortableTivorn::CPasswordCheck m_check;
    std::function<bool()> m_autoUnlock;
    CPasswordFields* m_fields;
};

// The PIN of one of the certificates that fit.
class CExtractAuthPasscodeDlg final : public CExtractInputDialog {
    Q_OBJECT
public:
    CExtractAuthPasscodeDlg(QWidget* parent, const std::vector<const VRAX::CDeviceKey*>& keys,
                            VRAX::PortableTivorn::CPinCheck check);
    QWidget* Field(VRAX::PortableTivorn::EXTRACT_FIELD field) const override;
    CSystemIconComboBoxEx* KeyList() const { return m_keys; }
    QLineEdit* PinEdit() const { return m_pin; }
    int exec() override;

protected:
    bool Confirm() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    VRAX::PortableTivorn::CPinCheck m_check;
    CSystemIconComboBoxEx* m_keys;
    QLineEdit* m_pin;
};

// The output folder; blank means the desktop.
class CExtractSelectOutputPathDlg final : public CExtractInputDialog {
    Q_OBJECT
public:
    CExtractSelectOutputPathDlg(QWidget* parent, VRAX::PortableTivorn::COutputFolderCheck check);
    QWidget* Field(VRAX::PortableTivorn::EXTRACT_FIELD field) const override;
    CDropEditBrowseCtrl* FolderField() const { return m_folder; }
    QString Folder() const { return m_result; }

protected:
    bool Confirm() override;

private:
    VRAX::PortableTivorn::COutputFolderCheck m_check;
    CDropEditBrowseCtrl* m_folder;
    QString m_result;
};

// The note under every output-folder field.
QLabel* CreateOutputNote(QWidget* parent);

} // namespace UI
