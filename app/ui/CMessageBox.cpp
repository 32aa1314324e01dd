#include "app/ui/CMessageBox.h"

#include <QAbstractButton>

#include "app/utility/StringTable.h"

namespace UI {

namespace {

// A message box sizes itself to its text when shown, leaving the title bar little more than
// the caption's text: window managers then cut the caption. This one widens to CaptionWidth.
// (No Q_OBJECT: it is a QMessageBox to everything that looks for one.)
class CCaptionWideBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    // The box sets its own fixed size when shown and again on a style or font change: each
    // time it is widened once more.
    void resizeEvent(QResizeEvent* event) override {
        QMessageBox::resizeEvent(event);
        const int need = CMessageBox::CaptionWidth(*this);
        if (width() < need) {
            setFixedSize(need, height());
        }
    }
};

} // namespace

QString CMessageBox::Title() {
    return Text(VRAX::PortableTivorn::LoadString(VRAX::PortableTivorn::IDS_APP_TITLE));
}

int CMessageBox::CaptionWidth(const QWidget& window) {
    // Title bars often use a larger bold face than the window's; the window icon, the
    // minimise, maximise and close buttons and the bar's padding each take about a square of
    // twice the text's height.
    QFont title = window.font();
    title.setBold(true);
    if (title.pointSizeF() > 0) {
        title.setPointSizeF(title.pointSizeF() * 1.2);
    } else {
        title.setPixelSize(title.pixelSize() * 6 / 5);
    }
    const QFontMetrics metrics(title);
    return metrics.horizontalAdvance(window.windowTitle()) + 5 * 2 * metrics.height();
}

std::unique_ptr<QMessageBox> CMessageBox::Create(QWidget* parent, KIND kind,
                                                 const std::wstring& text,
                                                 const std::wstring& caption) {
    const bool question = kind == KIND_QUESTION;
    const QMessageBox::Icon icon = kind == KIND_ERROR         ? QMessageBox::Critical
                                   : kind == KIND_INFORMATION ? QMessageBox::Information
                                                              : QMessageBox::Warning;
    auto box = std::make_unique<CCaptionWideBox>(
        icon, caption.empty() ? Title() : Text(caption), Text(text),
        question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
    // Questions default to No; closing a question answers No.
    box->setDefaultButton(question ? QMessageBox::No : QMessageBox::Ok);
    box->setEscapeButton(question ? QMessageBox::No : QMessageBox::Ok);
    if (question) {
        box->button(QMessageBox::Yes)
            ->setText(Text(VRAX::PortableTivorn::LoadString(VRAX::PortableTivorn::IDS_ANSWER_YES)));
        box->button(QMessageBox::No)
            ->setText(Text(VRAX::PortableTivorn::LoadString(VRAX::PortableTivorn::IDS_ANSWER_NO)));
    }
    return box;
}

void CMessageBox::Error(QWidget* parent, const std::wstring& text, const std::wstring& caption) {
    Create(parent, KIND_ERROR, text, caption)->exec();
}

void CMessageBox::Warning(QWidget* parent, const std::wstring& text) {
    Create(parent, KIND_WARNING, text)->exec();
}

void CMessageBox::Information(QWidget* parent, const std::wstring& text,
                              const std::wstring& caption) {
    Create(parent, KIND_INFORMATION, text, caption)->exec();
}

bool CMessageBox::Question(QWidget* parent, const std::wstring& text) {
    return Create(parent, KIND_QUESTION, text)->exec() == QMessageBox::Yes;
}

} // namespace UI
