#pragma once
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "app/ui/controls/CFileChooser.h"

class QDialog;
class QWidget;

namespace UI {

// The desktop's file chooser through the XDG desktop portal (org.freedesktop.portal.FileChooser
// OpenFile): the call returns a request object at once, and the answer comes later as that
// request's Response signal. Meanwhile an invisible modal dialog keeps the program's windows
// from taking input, as Qt does for native dialogs.
class CPortalFileChooser : public QObject {
    Q_OBJECT
public:
    enum PORTAL_RESULT {
        PORTAL_RESULT_CHOSEN,
        PORTAL_RESULT_CANCELLED,
        PORTAL_RESULT_FAILED, // no portal, an error or a portal that went away: use Qt's dialog
    };

    explicit CPortalFileChooser(QDBusConnection bus = QDBusConnection::sessionBus(),
                                QObject* parent = nullptr);

    // A portal runs on the bus and its file chooser can serve the mode (folders need
    // version 3).
    bool Available(CFileChooser::CHOOSER_MODE mode) const;

    PORTAL_RESULT Choose(QWidget* parent, const CFileChooser::Request& request, QString& chosen);

private slots:
    void Response(uint response, const QVariantMap& results);

private:
    QDBusConnection m_bus;
    QDialog* m_waiting = nullptr;
    PORTAL_RESULT m_result = PORTAL_RESULT_FAILED;
    QString m_chosen;
};

} // namespace UI
