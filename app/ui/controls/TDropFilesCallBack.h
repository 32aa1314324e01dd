#pragma once
#include <functional>
#include <utility>

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

#include "app/ui/CHostText.h"

namespace UI {

// Local file paths among dropped data, in their order; names that are not local files or are
// empty are left out.
inline QStringList DroppedFiles(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        // Byte-exact: a name that is not UTF-8 keeps its bytes (see CHostText).
        const QString path = CHostText::ToQString(CHostText::FromUrl(url));
        if (!path.isEmpty())
            paths.append(path);
    }
    return paths;
}

// A widget that accepts files dropped from the file manager and hands their paths to a
// callback (all of them, in order; the callback decides what to use).
template <class TWidget> class TDropFilesCallBack : public TWidget {
public:
    using Callback = std::function<void(const QStringList& paths)>;

    template <class... TArgs>
    explicit TDropFilesCallBack(TArgs&&... args) : TWidget(std::forward<TArgs>(args)...) {
        this->setAcceptDrops(true);
    }

    void SetDropCallback(Callback callback) { m_callback = std::move(callback); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (!DroppedFiles(event->mimeData()).isEmpty())
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (!DroppedFiles(event->mimeData()).isEmpty())
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dropEvent(QDropEvent* event) override {
        const QStringList paths = DroppedFiles(event->mimeData());
        if (paths.isEmpty()) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        if (m_callback)
            m_callback(paths);
    }

private:
    Callback m_callback;
};

} // namespace UI
