#include "app/ui/CMessageBox.h"

#include <QAbstractButton>

#include "app/utility/StringTable.h"

namespace UI {

QString CMessageBox::Title() {
    return Text(VRAX::PortableTivorn::LoadString(VRAX::PortableTivorn::IDS_APP_TITLE));
}

std::unique_ptr<QMessageBox> CMessageBox::Create(QWidget* parent, KIND kind,
                                                 const std::wstring& text) {
    const bool question = kind == KIND_QUESTION;
    const QMessageBox::Icon icon = kind == KIND_ERROR         ? QMessageBox::Critical
                                   : kind == KIND_INFORMATION ? QMessageBox::Information
                                                              : QMessageBox::Warning;
    auto box = std::make_unique<QMessageBox>(
        icon, Title(), Text(text), question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
        parent);
    // Questions default to No; closing a question answers No.
    box->setDefaultButton(question ? QMessageBox::No : QMessageBox::Ok);
    box->setEscapeButton(question ? QMessageBox::No : QMessageBox::Ok);
    if (question) {
        box->button(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
        box->button(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
    }
    return box;
}

void CMessageBox::Error(QWidget* parent, const std::wstring& text) {
    Create(parent, KIND_ERROR, text)->exec();
}

void CMessageBox::Information(QWidget* parent, const std::wstring& text) {
    Create(parent, KIND_INFORMATION, text)->exec();
}

bool CMessageBox::Question(QWidget* parent, const std::wstring& text) {
    return Create(parent, KIND_QUESTION, text)->exec() == QMessageBox::Yes;
}

} // namespace UI
