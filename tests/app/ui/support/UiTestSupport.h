#pragma once
#include <deque>
#include <functional>
#include <string>

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "app/core/CCoreImpl.h"
#include "app/keys/IGetDeviceKey.h"
#include "app/utility/ObjectModel.h"
#include "library/core/ICore.h"
#include "library/utility/CObjectRelease.h"
#include "tests/support/CContainerWriter.h"
#include "tests/support/TestBytes.h"

namespace tivorn::test {

// A certificate source that offers a fixed list.
class CUiKeySource final : public VRAX::IGetDeviceKey, public ::utility::CObjectImpl<CUiKeySource> {
public:
    VRAX_IMPLEMENT_REFCOUNT(CUiKeySource)
    bool GetDeviceKey(VRAX::CDeviceKeyList& list) override {
        list.insert(list.end(), keys.begin(), keys.end());
        return !keys.empty();
    }
    VRAX::CDeviceKeyList keys;
};

// A started library, an application core with private paths and a fixed certificate source,
// and a temporary folder; everything undone when it goes.
class CUiEnvironment {
public:
    CUiEnvironment();
    ~CUiEnvironment();

    std::string Folder(const std::string& name) const;
    std::wstring Container(CContainerWriter writer, const std::string& name = "c.qbox") const;
    VRAX::PortableTivorn::CCorePaths Paths() const;
    static std::string Read(const std::string& path);
    static std::wstring Wide(const std::string& text);

    CTempDir dir;
    VRAXLibV3::utility::CObjectRelease<VRAXLibV3::VRAX::ICore*> library;
    ::utility::CObjectRelease<VRAX::PortableTivorn::CCoreImpl*> core;
    ::utility::CObjectRelease<CUiKeySource*> keySource;
};

// A container locked with password holding the given files (name, content).
CContainerWriter PasswordContainer(const std::wstring& password,
                                   const std::vector<std::pair<std::wstring, std::string>>& files,
                                   const std::wstring& comment = {});

// Answers modal windows as they open: each step waits for a visible modal window of the named
// class (QMessageBox, UI::CExtractAuthPasswordDlg, ...) that it has not handled yet and acts on
// it. What was seen is kept in Seen (class name and, for message boxes, the text).
// A modal window that stays open for WAIT_BOUND_MS without the script taking a step (one no
// step answers, or one an action left open) fails the test with a message saying what was
// awaited, and is closed, as is every modal window after it, so that a fault never hangs.
class CModalScript : public QObject {
    Q_OBJECT
public:
    static constexpr int WAIT_BOUND_MS = 10000;
    using Action = std::function<void(QWidget*)>;
    CModalScript();
    void Then(const char* className, Action action);
    bool Done() const { return m_steps.empty() && m_failure.isEmpty(); }
    // Why the script gave up; empty while it has not.
    const QString& Failure() const { return m_failure; }
    QStringList seen;

private:
    void Poll();
    void GiveUp(QWidget* modal);
    struct Step {
        QByteArray className;
        Action action;
    };
    std::deque<Step> m_steps;
    QTimer m_timer;
    QElapsedTimer m_sinceStep;
    QString m_failure;
    QList<QPointer<QWidget>> m_handled;
};

// The message box's text, for the script.
QString MessageText(QWidget* box);
// The balloon on screen as "title\ntext"; empty when none is shown.
QString ShownBalloon();
// Clicks the button of a dialog whose text is text.
void ClickButton(QWidget* dialog, const QString& text);
// Clicks at a point of the screen as a window system does: the topmost shown window there
// that takes input (tool tips and pop-ups above the others; a window transparent for input
// lets the click through) gets it, at its widget under the point. Returns that widget.
QWidget* ClickAt(const QPoint& global);

} // namespace tivorn::test
