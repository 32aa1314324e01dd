/*
 * Provides helpers for the UI tests. CUiEnvironment sets up a started library, an application core
 * on files in a temporary folder, and a key source. PasswordContainer builds password-locked
 * containers for it to write. CModalScript polls for the active modal window every 20 ms and runs
 * queued actions on matching windows, one step at a time, failing and closing windows that wait
 * too long. The free functions read message boxes and the balloon, and click buttons or screen
 * points the way a user would.
 */
#include "tests/app/ui/support/UiTestSupport.h"

#include <filesystem>
#include <fstream>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QWindow>

#include "app/stl/CoreHolder.h"
#include "app/ui/controls/CBalloonTip.h"
#include "library/utility/StringConvert.h"
#include "library/utility/VRAXV3Error.h"
#include "tests/support/CKeyBlockWriter.h"

namespace tivorn::test {

CUiEnvironment::CUiEnvironment() {
    // The library is initialized and registered with SetCore before the application core is
    // created from the paths below.
    library.Reset(VRAXLibV3::VRAX::CreateCore());
    library->Initialize();
    VRAXLibV3::STL::SetCore(library.Get());
    core.Reset(VRAX::PortableTivorn::CCoreImpl::Create(Paths()));
    keySource.Reset(::utility::CreateObject<CUiKeySource>());
    core->AddDeviceKeySource(keySource.Get());
}

CUiEnvironment::~CUiEnvironment() {
    // This body runs before the members are destroyed, so the library is unregistered first; then
    // keySource, core, library and the folder are released, in that order.
    VRAXLibV3::STL::SetCore(nullptr);
}

VRAX::PortableTivorn::CCorePaths CUiEnvironment::Paths() const {
    VRAX::PortableTivorn::CCorePaths paths;
    paths.settingFile = Wide(dir.Path() + "/vraxtv.dat");
    // Both key paths point into a "none" subfolder that Paths does not create.
    paths.thisPcKeyFile = Wide(dir.Path() + "/none/key.dat");
    paths.userKeyIdFile = Wide(dir.Path() + "/none/id");
    return paths;
}

std::string CUiEnvironment::Folder(const std::string& name) const {
    const std::string path = dir.Path() + "/" + name;
    // Succeeds when the folder already exists; the overload without an error_code throws on
    // failure.
    std::filesystem::create_directories(path);
    return path;
}

std::wstring CUiEnvironment::Container(CContainerWriter writer, const std::string& name) const {
    return Wide(dir.Write(name, writer.Build()));
}

std::string CUiEnvironment::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file gives an empty string, because the unopened stream yields no characters.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::wstring CUiEnvironment::Wide(const std::string& text) {
    return VRAXLibV3::utility::FromUtf8(text);
}

CContainerWriter PasswordContainer(const std::wstring& password,
                                   const std::vector<std::pair<std::wstring, std::string>>& files,
                                   const std::wstring& comment) {
    CContainerWriter writer;
    writer.information = comment;
    // One password key block; each (name, content) pair becomes an item with a byte copy of the
    // content.
    writer.keyBlocks.push_back(std::make_shared<CPasswordKeyBlockWriter>(password));
    for (const auto& [name, content] : files) {
        CWriterItem item;
        item.name = name;
        item.content.assign(content.begin(), content.end());
        writer.items.push_back(item);
    }
    return writer;
}

CModalScript::CModalScript() {
    // The wait bound starts from construction, so the first step gets WAIT_BOUND_MS from here.
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &CModalScript::Poll);
    m_timer.start();
    m_sinceStep.start();
}

void CModalScript::Then(const char* className, Action action) {
    m_steps.push_back({className, std::move(action)});
}

void CModalScript::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // With no modal window shown, nothing is checked, so a window that never opens does not fail
    // the test here.
    if (modal == nullptr || !modal->isVisible()) {
        return;
    }
    // Once the script has failed, every later visible modal window is closed on sight.
    if (!m_failure.isEmpty()) {
        GiveUp(modal);
        return;
    }
    // m_handled keeps a window that is still closing after its action from being matched again by
    // the next step.
    if (m_steps.empty() || m_handled.contains(modal) ||
        !modal->inherits(m_steps.front().className.constData())) {
        // With the bound of 10000 ms, the messages say "10 s".
        if (m_sinceStep.elapsed() > WAIT_BOUND_MS) {
            const QString window =
                QStringLiteral("%1 \"%2\"")
                    .arg(QString::fromLatin1(modal->metaObject()->className()), MessageText(modal));
            m_failure =
                m_steps.empty()
                    ? QStringLiteral("%1 stayed open %2 s after the last step; no step answers it")
                          .arg(window, QString::number(WAIT_BOUND_MS / 1000))
                    : QStringLiteral("waited %1 s for %2; %3 stayed open instead")
                          .arg(QString::number(WAIT_BOUND_MS / 1000),
                               QString::fromLatin1(m_steps.front().className), window);
            QTest::qFail(qPrintable(m_failure), __FILE__, __LINE__);
            GiveUp(modal);
        }
        return;
    }
    m_sinceStep.restart();
    m_handled.append(modal);
    // The step is copied before pop_front, which would invalidate a reference to the front.
    const Step step = m_steps.front();
    m_steps.pop_front();
    // Records the class name, and for a message box ":" plus its text.
    seen << QString::fromLatin1(modal->metaObject()->className()) +
                (qobject_cast<QMessageBox*>(modal) ? QStringLiteral(":") + MessageText(modal)
                                                   : QString());
    // Acting from a timer of its own: a window the action opens runs a nested loop in which
    // this poll must go on (a timer does not fire again while its own call is running).
    const QPointer<QWidget> target(modal);
    QTimer::singleShot(0, this, [target, action = step.action] {
        // The QPointer is null if the window was destroyed before this zero-delay timer fired.
        if (target) {
            action(target);
        }
    });
}

void CModalScript::GiveUp(QWidget* modal) {
    // Closing it ends its own event loop; the windows below it close on the next polls.
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
    } else {
        modal->close();
    }
}

QString MessageText(QWidget* box) {
    auto* message = qobject_cast<QMessageBox*>(box);
    // Any widget that is not a QMessageBox gives an empty string.
    return message != nullptr ? message->text() : QString();
}

QString ShownBalloon() {
    const UI::CBalloonTip* balloon = UI::CBalloonTip::Current();
    return balloon != nullptr ? balloon->Title() + QLatin1Char('\n') + balloon->Text() : QString();
}

void ClickButton(QWidget* dialog, const QString& text) {
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        // The comparison is exact, so a label with a mnemonic ampersand must be given with it;
        // only the first visible match is clicked.
        if (button->text() == text && button->isVisible()) {
            button->click();
            return;
        }
    }
    // Nothing is clicked; the test only gets a warning and goes on.
    qWarning("no button %s", qPrintable(text));
}

QWidget* ClickAt(const QPoint& global) {
    QWidget* target = nullptr;
    int targetRank = -1;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // The flags the window system was given are those of the native window.
        const Qt::WindowFlags flags = window->windowHandle() != nullptr
                                          ? window->windowHandle()->flags()
                                          : window->windowFlags();
        if (!window->isVisible() || !window->geometry().contains(global) ||
            window->testAttribute(Qt::WA_TransparentForMouseEvents) ||
            flags.testFlag(Qt::WindowTransparentForInput)) {
            continue;
        }
        const QPoint local = window->mapFromGlobal(global);
        // An empty mask means the window has no mask, so the whole geometry takes input.
        if (!window->mask().isEmpty() && !window->mask().contains(local)) {
            continue;
        }
        const Qt::WindowType type = window->windowType();
        // Example: a popup and the active window both cover the point; the popup ranks 2 over 1
        // and gets the click. On equal ranks, the first window in topLevelWidgets wins.
        const int rank = (type == Qt::ToolTip || type == Qt::Popup) ? 2
                         : window == QApplication::activeWindow()   ? 1
                                                                    : 0;
        if (rank > targetRank) {
            target = window;
            targetRank = rank;
        }
    }
    if (target == nullptr) {
        return nullptr;
    }
    // childAt returns the deepest visible child at the point; with none, the window itself
    // receives the click.
    QWidget* child = target->childAt(target->mapFromGlobal(global));
    QWidget* receiver = child != nullptr ? child : target;
    QTest::mouseClick(receiver, Qt::LeftButton, {}, receiver->mapFromGlobal(global));
    return receiver;
}

} // namespace tivorn::test
