#include "app/ui/settings/CSettingTexts.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QToolTip>
#include <QWidget>

#include "app/utility/StringTable.h"

namespace UI {

QString Text(unsigned id) {
    return QString::fromStdWString(VRAX::PortableTivorn::LoadString(id));
}

void ShowBalloon(QWidget* field, const QString& title, const QString& text,
                 const QString& caption) {
    if (field->isVisible() && QGuiApplication::platformName() != QStringLiteral("minimal")) {
        field->setFocus();
        QToolTip::showText(field->mapToGlobal(QPoint(field->width() / 2, field->height())),
                           title + text, field, QRect(), 10000);
        if (QToolTip::isVisible()) {
            return;
        }
    }
    QMessageBox::information(field->window(), caption, title);
}

} // namespace UI
