#pragma once
#include <string>

#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace UI {

// The balloon a field that failed its check shows: a frameless window with the information
// icon, a bold title and a text, standing under the field with its stem pointing at it, or
// above it when there is no room below or when below it would cover one of the window's push
// buttons (OK, キャンセル) or the next field and above it would cover fewer. One balloon at a
// time. It takes no input: a click on it reaches the control beneath. It stays until the user
// types or clicks anywhere in the program, another program comes to the front, the field's
// window goes, or TIMEOUT_MS pass; it follows the window when that moves.
// The title and the text keep their own lines, so that no line breaks inside a word.
class CBalloonTip final : public QWidget {
    Q_OBJECT
public:
    static constexpr int TIMEOUT_MS = 10000;

    // Selects the field's whole text, focuses it and shows the balloon with title and text
    // (the text's leading line breaks dropped). Where no balloon can be shown (the field is
    // not visible) a message box shows the title alone, captioned caption (the program's
    // title when empty).
    static void Show(QWidget* field, const std::wstring& title, const std::wstring& text,
                     const std::wstring& caption = {});
    // Focus and select the whole text of field (an edit, an edit-browse field or a combo).
    static void FocusAndSelect(QWidget* field);
    // The balloon on screen; null when none is.
    static CBalloonTip* Current();

    QWidget* Field() const { return m_field; }
    QString Title() const;
    QString Text() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CBalloonTip(QWidget* field, const QString& title, const QString& text);
    // Places the balloon at the field, inside the field's screen.
    void Place();
    // Starts listening for the input that closes the balloon.
    void Arm();
    QPainterPath Outline() const;
    void UpdateMask();

    QPointer<QWidget> m_field;
    QLabel* m_title;
    QLabel* m_text;
    QTimer m_timeout;
    int m_stem;
    int m_stemX = 0;
    bool m_below = true;
    bool m_armed = false;
};

} // namespace UI
