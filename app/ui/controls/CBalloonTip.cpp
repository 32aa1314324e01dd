#include "app/ui/controls/CBalloonTip.h"

#include <QLineEdit>
#include <QToolTip>

#include "app/ui/CMessageBox.h"
#include "app/ui/controls/CDropEditBrowseCtrl.h"

namespace UI {

void CBalloonTip::FocusAndSelect(QWidget* field) {
    if (field == nullptr) {
        return;
    }
    QLineEdit* edit = qobject_cast<QLineEdit*>(field);
    if (auto* browse = qobject_cast<CDropEditBrowseCtrl*>(field)) {
        edit = browse->Edit();
    }
    if (edit != nullptr) {
        edit->selectAll();
        edit->setFocus(Qt::OtherFocusReason);
    } else {
        field->setFocus(Qt::OtherFocusReason);
    }
}

void CBalloonTip::Show(QWidget* field, const std::wstring& title, const std::wstring& text) {
    FocusAndSelect(field);
    if (field == nullptr || !field->isVisible()) {
        CMessageBox::Information(field, title);
        return;
    }
    QString body = QString::fromStdWString(text);
    while (body.startsWith(QLatin1Char('\n'))) {
        body.remove(0, 1);
    }
    const QString html = QStringLiteral("<b>%1</b><br>%2")
                             .arg(QString::fromStdWString(title).toHtmlEscaped(),
                                  body.toHtmlEscaped().replace(QLatin1Char('\n'), "<br>"));
    QToolTip::showText(field->mapToGlobal(QPoint(field->width() / 4, field->height())), html, field,
                       QRect(), 10000);
}

} // namespace UI
