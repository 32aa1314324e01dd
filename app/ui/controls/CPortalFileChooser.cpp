/*
 * Asks the desktop portal over D-Bus to let the user pick one file or folder, and waits for its
 * answer in a hidden modal dialog. Available checks that the service is registered and its chooser
 * interface is new enough; Choose builds the options, subscribes to the Response signal on the
 * request path before calling OpenFile, and runs the dialog's event loop; Response records the
 * outcome and path and closes that dialog, which ends Choose. The filter types travel as D-Bus
 * structures through the marshalling operators registered in the constructor.
 */
#include "app/ui/controls/CPortalFileChooser.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QUrl>
#include <QWidget>

#include "app/ui/CHostText.h"

// One filter of the portal: a name and its patterns, each (0 = glob, pattern).
struct CPortalFilterPattern {
    uint kind = 0;
    QString pattern;
};
struct CPortalFilter {
    QString name;
    QList<CPortalFilterPattern> patterns;
};
// Declared so that the types fit in QVariant, which the options map and qDBusRegisterMetaType
// need.
Q_DECLARE_METATYPE(CPortalFilterPattern)
Q_DECLARE_METATYPE(CPortalFilter)

// Found by argument lookup, so beside the types.
static QDBusArgument& operator<<(QDBusArgument& argument, const CPortalFilterPattern& pattern) {
    // Written as a structure of an unsigned int and a string, in the same order that operator>>
    // reads them back.
    argument.beginStructure();
    argument << pattern.kind << pattern.pattern;
    argument.endStructure();
    return argument;
}
static const QDBusArgument& operator>>(const QDBusArgument& argument,
                                       CPortalFilterPattern& pattern) {
    argument.beginStructure();
    argument >> pattern.kind >> pattern.pattern;
    argument.endStructure();
    return argument;
}
static QDBusArgument& operator<<(QDBusArgument& argument, const CPortalFilter& filter) {
    argument.beginStructure();
    // The pattern list goes through the QList registration of the pattern type, giving a structure
    // of a name and an array of structures.
    argument << filter.name << filter.patterns;
    argument.endStructure();
    return argument;
}
static const QDBusArgument& operator>>(const QDBusArgument& argument, CPortalFilter& filter) {
    argument.beginStructure();
    argument >> filter.name >> filter.patterns;
    argument.endStructure();
    return argument;
}

namespace {

const QString SERVICE = QStringLiteral("org.freedesktop.portal.Desktop");
const QString OBJECT = QStringLiteral("/org/freedesktop/portal/desktop");
const QString FILE_CHOOSER = QStringLiteral("org.freedesktop.portal.FileChooser");
const QString REQUEST = QStringLiteral("org.freedesktop.portal.Request");
// Folders can be chosen from this version of the interface on.
constexpr uint FOLDER_VERSION = 3;
// Asking whether the chooser is there must not hold the program up.
constexpr int PROBE_MS = 2000;

// "説明 (*.qbox *.QBOX)" as the portal's filter.
CPortalFilter FilterOf(const QString& nameFilter) {
    CPortalFilter filter;
    // From "Images (*.png *.jpg)" the last " (" splits off the name "Images" and the text inside
    // the parentheses, which yields two glob patterns; a filter without that form matches
    // everything with "*".
    const qsizetype open = nameFilter.lastIndexOf(QStringLiteral(" ("));
    if (open < 0 || !nameFilter.endsWith(QLatin1Char(')'))) {
        filter.name = nameFilter;
        filter.patterns.append({0, QStringLiteral("*")});
        return filter;
    }
    filter.name = nameFilter.left(open);
    const QString patterns = nameFilter.mid(open + 2, nameFilter.size() - open - 3);
    for (const QString& pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        filter.patterns.append({0, pattern});
    }
    return filter;
}

// A path as the portal's byte string: the host bytes and a closing NUL.
QByteArray PathBytes(const QString& path) {
    const QByteArray bytes = UI::CHostText::ToBytes(path);
    // One byte more than the data is copied, which takes the terminating NUL that QByteArray keeps
    // after its data.
    return QByteArray(bytes.constData(), bytes.size() + 1);
}

// The window the chooser belongs to, in the portal's form; Wayland's needs a handle exported
// through xdg-foreign, which Qt does not offer, so there the chooser stands on its own.
QString ParentWindow(const QWidget* parent) {
    const QWidget* window = parent != nullptr ? parent->window() : nullptr;
    // Only on xcb is a parent given, as "x11:" and the window id in hex; elsewhere the empty
    // string leaves the chooser without a parent.
    if (window == nullptr || QGuiApplication::platformName() != QStringLiteral("xcb")) {
        return {};
    }
    return QStringLiteral("x11:") + QString::number(window->winId(), 16);
}

} // namespace

namespace UI {

CPortalFileChooser::CPortalFileChooser(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)) {
    qDBusRegisterMetaType<CPortalFilterPattern>();
    qDBusRegisterMetaType<QList<CPortalFilterPattern>>();
    qDBusRegisterMetaType<CPortalFilter>();
    qDBusRegisterMetaType<QList<CPortalFilter>>();
}

bool CPortalFileChooser::Available(CFileChooser::CHOOSER_MODE mode) const {
    // No connection, no bus interface or no registered portal service means no chooser.
    if (!m_bus.isConnected() || m_bus.interface() == nullptr ||
        !m_bus.interface()->isServiceRegistered(SERVICE).value()) {
        return false;
    }
    // The portal exports the chooser only when a back end of the desktop provides one.
    QDBusMessage get = QDBusMessage::createMethodCall(
        SERVICE, OBJECT, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << FILE_CHOOSER << QStringLiteral("version");
    // Blocks for at most PROBE_MS; a timeout or an error reply counts as unavailable.
    const QDBusMessage reply = m_bus.call(get, QDBus::Block, PROBE_MS);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return false;
    }
    const uint version = qvariant_cast<QDBusVariant>(reply.arguments().first()).variant().toUInt();
    // e.g. version 2 allows choosing files but not folders, and version 3 allows both.
    return version >= (mode == CFileChooser::CHOOSER_MODE_FOLDER ? FOLDER_VERSION : 1);
}

CPortalFileChooser::PORTAL_RESULT
CPortalFileChooser::Choose(QWidget* parent, const CFileChooser::Request& request, QString& chosen) {
    // The request object's path is known before the call, so that no answer is missed.
    const QString token = QStringLiteral("tivorn%1")
                              .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    // The request path is made from the unique bus name without its leading colon, with dots
    // turned to underscores, and the token, e.g. ":1.42" becomes "1_42".
    QString sender = m_bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    QString handle = OBJECT + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
    const auto listen = [this](const QString& path) {
        return m_bus.connect(SERVICE, path, REQUEST, QStringLiteral("Response"), this,
                             SLOT(Response(uint, QVariantMap)));
    };
    const auto stop = [this](const QString& path) {
        m_bus.disconnect(SERVICE, path, REQUEST, QStringLiteral("Response"), this,
                         SLOT(Response(uint, QVariantMap)));
    };
    // Subscribing before the call means a Response sent right after OpenFile returns is still
    // caught.
    if (!listen(handle)) {
        return PORTAL_RESULT_FAILED;
    }

    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("modal"), true);
    options.insert(QStringLiteral("multiple"), false);
    QString folder = request.current;
    if (request.mode == CFileChooser::CHOOSER_MODE_FOLDER) {
        options.insert(QStringLiteral("directory"), true);
    } else {
        QList<CPortalFilter> filters;
        for (const QString& nameFilter : request.nameFilters) {
            filters.append(FilterOf(nameFilter));
        }
        if (!filters.isEmpty()) {
            options.insert(QStringLiteral("filters"), QVariant::fromValue(filters));
            options.insert(QStringLiteral("current_filter"), QVariant::fromValue(filters.first()));
        }
        // For files, the chooser starts in the folder of the current path when that path is not a
        // folder itself.
        if (!folder.isEmpty() && !CFileChooser::IsFolder(folder)) {
            folder = QFileInfo(folder).path();
        }
    }
    // The current folder is passed only when it is a folder; otherwise the portal picks its own.
    if (CFileChooser::IsFolder(folder)) {
        options.insert(QStringLiteral("current_folder"), PathBytes(folder));
    }

    QDBusMessage call =
        QDBusMessage::createMethodCall(SERVICE, OBJECT, FILE_CHOOSER, QStringLiteral("OpenFile"));
    call << ParentWindow(parent) << request.title << options;

    // A modal dialog that is never shown gives a nested event loop that blocks input to the parent
    // until Response or a failure closes it.
    QDialog waiting(parent);
    waiting.setAttribute(Qt::WA_DontShowOnScreen);
    waiting.setModal(true);
    m_waiting = &waiting;
    // Reset before the call, so that a reject without any Response reports failure and no stale
    // path.
    m_result = PORTAL_RESULT_FAILED;
    m_chosen.clear();

    QDBusPendingCallWatcher watcher(m_bus.asyncCall(call));
    // The reply to OpenFile carries only the request path; a failed call rejects the wait, which
    // leaves the result at failed.
    connect(&watcher, &QDBusPendingCallWatcher::finished, &waiting, [&] {
        const QDBusMessage reply = watcher.reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            waiting.reject();
            return;
        }
        // An older portal names its own request object.
        const QString returned = qvariant_cast<QDBusObjectPath>(reply.arguments().first()).path();
        // When the portal returns a different path, the subscription moves to that path.
        if (!returned.isEmpty() && returned != handle) {
            stop(handle);
            handle = returned;
            listen(handle);
        }
    });
    // A portal that goes away never answers.
    QDBusServiceWatcher gone(SERVICE, m_bus, QDBusServiceWatcher::WatchForUnregistration);
    connect(&gone, &QDBusServiceWatcher::serviceUnregistered, &waiting, &QDialog::reject);

    waiting.exec();
    m_waiting = nullptr;
    // Unsubscribed in every outcome, so a late Response for this request reaches no slot.
    stop(handle);
    // chosen is written only on success; otherwise the caller's value stays as it was.
    if (m_result == PORTAL_RESULT_CHOSEN) {
        chosen = m_chosen;
    }
    return m_result;
}

void CPortalFileChooser::Response(uint response, const QVariantMap& results) {
    // A Response arriving while no wait is running is ignored.
    if (m_waiting == nullptr) {
        return;
    }
    // 0: chosen, 1: the user cancelled, 2: the chooser failed.
    m_result = response == 1 ? PORTAL_RESULT_CANCELLED : PORTAL_RESULT_FAILED;
    if (response == 0) {
        const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
        const std::wstring path =
            uris.isEmpty() ? std::wstring() : CHostText::FromUrl(QUrl(uris.first()));
        if (!path.empty()) {
            m_chosen = CHostText::ToQString(path);
            m_result = PORTAL_RESULT_CHOSEN;
        }
    }
    m_waiting->accept();
}

} // namespace UI
