/*
 * Builds the version-information dialog: the program icon beside the text of Lines, with an OK
 * button, sized to its content.
 */
#include "app/ui/main/CAboutDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/controls/CDPI.h"

namespace UI {

QStringList CAboutDialog::Lines() {
    // The first line is left untranslated; the others go through tr.
    return {QStringLiteral("Quelbox3 Tivorn Version 1.0.0"),
            tr("Quelbox で暗号化されたファイルを受け取るための無償ソフトウェア (Linux 版)"),
            tr("権利者: Orvekware"), tr("配布元: Tivorn プロジェクト")};
}

CAboutDialog::CAboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("バージョン情報"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tivorn.svg")));

    const Graphic::DPI::CDPI dpi(parent);
    auto* picture = new QLabel(this);
    // 64 pixels at 96 DPI, scaled by the parent's DPI. The pixmap is drawn at the device pixel
    // ratio so it stays sharp.
    const int side = dpi.ScaleX(64);
    picture->setPixmap(
        QIcon(QStringLiteral(":/icons/tivorn.svg")).pixmap(QSize(side, side), devicePixelRatioF()));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* text = new QLabel(Lines().join(QLatin1Char('\n')), this);
    text->setObjectName(QStringLiteral("aboutText"));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The button shows plain OK rather than the style's translated text.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* body = new QHBoxLayout;
    body->setSpacing(dpi.ScaleX(16));
    body->addWidget(picture);
    body->addWidget(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons);
    // Fixed size: the dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace UI
