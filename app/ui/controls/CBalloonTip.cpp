#include "app/ui/controls/CBalloonTip.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <QWindow>

#include "app/ui/CMessageBox.h"
#include "app/ui/controls/CDropEditBrowseCtrl.h"

namespace UI {

namespace {

QPointer<CBalloonTip>& Shown() {
    static QPointer<CBalloonTip> shown;
    return shown;
}

bool IsModifierOnly(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_CapsLock ||
           key == Qt::Key_NumLock;
}

} // namespace

void CBalloonTip::FocusAndSelect(QWidget* field) {
    if (field == nullptr) {
        return;
    }
    QLineEdit* edit = qobject_cast<QLineEdit*>(field);
    if (auto* browse = qobject_cast<CDropEditBrowseCtrl*>(field)) {
        edit = browse->Edit();
    } else if (auto* combo = qobject_cast<QComboBox*>(field)) {
        edit = combo->lineEdit();
    }
    if (edit != nullptr) {
        edit->selectAll();
        edit->setFocus(Qt::OtherFocusReason);
    } else {
        field->setFocus(Qt::OtherFocusReason);
    }
}

CBalloonTip* CBalloonTip::Current() {
    CBalloonTip* shown = Shown().data();
    return shown != nullptr && shown->isVisible() ? shown : nullptr;
}

void CBalloonTip::Show(QWidget* field, const std::wstring& title, const std::wstring& text,
                       const std::wstring& caption) {
    FocusAndSelect(field);
    if (CBalloonTip* old = Current()) {
        old->close();
    }
    // The minimal platform has no windows to show; a hidden field has nothing to point at.
    if (field == nullptr || !field->isVisible() ||
        QGuiApplication::platformName() == QStringLiteral("minimal")) {
        CMessageBox::Information(field, title, caption);
        return;
    }
    QString body = QString::fromStdWString(text);
    while (body.startsWith(QLatin1Char('\n'))) {
        body.remove(0, 1);
    }
    auto* balloon = new CBalloonTip(field, QString::fromStdWString(title), body);
    Shown() = balloon;
    balloon->Place();
    balloon->show();
    // Qt's X11 platform makes a window transparent for input only when the flag changes after
    // the window exists; set it anew on the shown window.
    if (QWindow* handle = balloon->windowHandle()) {
        handle->setFlag(Qt::WindowTransparentForInput, false);
        handle->setFlag(Qt::WindowTransparentForInput, true);
    }
    balloon->Arm();
    QAccessibleEvent alert(balloon, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

CBalloonTip::CBalloonTip(QWidget* field, const QString& title, const QString& text)
    : QWidget(field->window(),
              Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput),
      m_field(field), m_title(new QLabel(title, this)), m_text(new QLabel(text, this)),
      m_stem(qMax(8, fontMetrics().height() * 2 / 3)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(title);
    setAccessibleDescription(text);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setPalette(QToolTip::palette());

    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()
                        ->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this)
                        .pixmap(QSize(iconSize, iconSize), devicePixelRatioF()));
    QFont bold = font();
    bold.setBold(true);
    m_title->setFont(bold);
    for (QLabel* label : {m_title, m_text}) {
        label->setTextFormat(Qt::PlainText);
        // Each line stays whole: Japanese has no spaces to break at, so a wrap would split
        // a word anywhere.
        label->setWordWrap(false);
        label->setForegroundRole(QPalette::ToolTipText);
    }
    auto* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setHorizontalSpacing(m_stem / 2 + 2);
    layout->addWidget(icon, 0, 0, Qt::AlignTop);
    layout->addWidget(m_title, 0, 1);
    layout->addWidget(m_text, 1, 1);
    m_text->setVisible(!text.isEmpty());

    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, &QWidget::close);
}

QString CBalloonTip::Title() const {
    return m_title->text();
}

QString CBalloonTip::Text() const {
    return m_text->text();
}

namespace {

// What a balloon should leave uncovered where it can: the window's push buttons (OK,
// キャンセル, ...) and the field the user goes to next, except the field itself and its parts.
QList<QRect> KeptClear(QWidget* field) {
    QList<QRect> kept;
    auto add = [&kept, field](QWidget* widget) {
        if (widget != nullptr && widget != field && !field->isAncestorOf(widget) &&
            !widget->isAncestorOf(field) && widget->isVisible()) {
            kept.append(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
        }
    };
    for (QPushButton* button : field->window()->findChildren<QPushButton*>()) {
        add(button);
    }
    for (QWidget* next = field->nextInFocusChain(); next != nullptr && next != field;
         next = next->nextInFocusChain()) {
        if (next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus) &&
            !field->isAncestorOf(next) && next->window() == field->window()) {
            add(next);
            break;
        }
    }
    return kept;
}

int CoveredCount(const QRect& balloon, const QList<QRect>& kept) {
    int covered = 0;
    for (const QRect& rect : kept) {
        covered += balloon.intersects(rect) ? 1 : 0;
    }
    return covered;
}

} // namespace

void CBalloonTip::Place() {
    QWidget* field = m_field.data();
    if (field == nullptr) {
        return;
    }
    const int pad = m_stem / 2 + 4;
    const QPoint fieldTop = field->mapToGlobal(QPoint(0, 0));
    const QScreen* screen = field->screen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
    // The stem points a little inside the field's left end, where its text begins.
    const QPoint anchor(fieldTop.x() + qMin(field->width() / 2, 2 * m_stem),
                        fieldTop.y() + field->height());

    layout()->setContentsMargins(pad, pad + m_stem, pad, pad);
    adjustSize();
    const QSize size = sizeHint().expandedTo(minimumSizeHint());
    int left = anchor.x() - 2 * m_stem;
    if (!area.isNull()) {
        left = qBound(area.left(), left, qMax(area.left(), area.right() + 1 - size.width()));
    }
    const QRect below(QPoint(left, anchor.y()), size);
    const QRect above(QPoint(left, fieldTop.y() - size.height()), size);
    const bool roomBelow = area.isNull() || below.bottom() <= area.bottom();
    const bool roomAbove = area.isNull() || above.top() >= area.top();
    // Below the field unless that covers a button or the next field and above does not (a
    // click would still reach what is covered, but the user should see it).
    const QList<QRect> kept = KeptClear(field);
    const int coveredBelow = CoveredCount(below, kept);
    const int coveredAbove = CoveredCount(above, kept);
    m_below = roomBelow || !roomAbove;
    if (roomBelow && roomAbove && coveredAbove < coveredBelow) {
        m_below = false;
    }
    if (!m_below) {
        layout()->setContentsMargins(pad, pad, pad, pad + m_stem);
    }
    m_stemX = qBound(m_stem + 2, anchor.x() - left, qMax(m_stem + 2, size.width() - 2 * m_stem));
    setGeometry(m_below ? below : above);
    UpdateMask();
    update();
}

void CBalloonTip::Arm() {
    // The window moving or hiding is heard at once; the input that closes the balloon only
    // once the event that showed it (a click on OK, Enter) has been handled.
    qApp->installEventFilter(this);
    m_timeout.start(TIMEOUT_MS);
    QTimer::singleShot(0, this, [this] { m_armed = true; });
}

bool CBalloonTip::eventFilter(QObject* watched, QEvent* event) {
    const QWidget* field = m_field.data();
    const QWidget* window = field != nullptr ? field->window() : nullptr;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
        if (m_armed) {
            close();
        }
        break;
    case QEvent::KeyPress:
        if (m_armed && !IsModifierOnly(static_cast<QKeyEvent*>(event)->key())) {
            close();
        }
        break;
    case QEvent::InputMethod:
        if (m_armed && !static_cast<QInputMethodEvent*>(event)->commitString().isEmpty()) {
            close();
        }
        break;
    case QEvent::ApplicationDeactivate:
        // Another program came to the front: the balloon does not stand over it.
        if (m_armed) {
            close();
        }
        break;
    case QEvent::Hide:
    case QEvent::Close:
        if (watched == field || watched == window) {
            close();
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (watched == window && isVisible()) {
            Place();
        }
        break;
    default:
        break;
    }
    if (field == nullptr && isVisible()) {
        close();
    }
    return false;
}

QPainterPath CBalloonTip::Outline() const {
    const qreal radius = m_stem / 2.0;
    QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPolygonF stem;
    if (m_below) {
        body.setTop(body.top() + m_stem);
        stem << QPointF(m_stemX, 0.5) << QPointF(m_stemX, body.top() + radius)
             << QPointF(m_stemX + m_stem, body.top() + radius);
    } else {
        body.setBottom(body.bottom() - m_stem);
        stem << QPointF(m_stemX, height() - 0.5) << QPointF(m_stemX, body.bottom() - radius)
             << QPointF(m_stemX + m_stem, body.bottom() - radius);
    }
    QPainterPath outline;
    outline.addRoundedRect(body, radius, radius);
    QPainterPath arrow;
    arrow.addPolygon(stem);
    arrow.closeSubpath();
    return outline.united(arrow).simplified();
}

void CBalloonTip::UpdateMask() {
    // Outside the outline the balloon lets the windows under it show.
    setMask(QRegion(Outline().toFillPolygon().toPolygon()));
}

void CBalloonTip::resizeEvent(QResizeEvent*) {
    UpdateMask();
}

void CBalloonTip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::ToolTipText), 1));
    painter.setBrush(palette().color(QPalette::ToolTipBase));
    painter.drawPath(Outline());
}

} // namespace UI
