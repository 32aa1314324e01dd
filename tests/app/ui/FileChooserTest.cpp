#include <filesystem>
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMutex>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include "app/ui/CApplicationLook.h"
#include "app/ui/CHostText.h"
#include "app/ui/CTranslations.h"
#include "app/ui/controls/CFileChooser.h"
#include "app/ui/controls/CPortalFileChooser.h"
#include "app/utility/CLanguage.h"
#include "tests/app/ui/support/CPrivateSessionBus.h"
#include "tests/support/TestBytes.h"

namespace {

// What a fake portal was asked: OpenFile's title and options, filters as "name:pattern,...".
struct CPortalCall {
    QString title;
    bool directory = false;
    QByteArray currentFolder;
    QStringList filters;
};

QStringList FiltersOf(const QVariant& value) {
    QStringList filters;
    if (!value.canConvert<QDBusArgument>()) {
        return filters;
    }
    const auto argument = value.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString name;
        QStringList patterns;
        argument.beginStructure();
        argument >> name;
        argument.beginArray();
        while (!argument.atEnd()) {
            uint kind = 0;
            QString pattern;
            argument.beginStructure();
            argument >> kind >> pattern;
            argument.endStructure();
            patterns << QString::number(kind) + pattern;
        }
        argument.endArray();
        argument.endStructure();
        filters << name + QLatin1Char(':') + patterns.join(QLatin1Char(','));
    }
    argument.endArray();
    return filters;
}

} // namespace

// The portal's file chooser as a test sets it up: it answers every OpenFile with response
// (0 chosen, 1 cancelled) and uris, through the request object the caller's token names.
class CFakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
    Q_PROPERTY(uint version READ Version)
public:
    explicit CFakePortal(QDBusConnection bus) : m_bus(std::move(bus)) {}
    uint Version() const { return version; }

    uint version = 4;
    uint response = 0;
    QStringList uris;
    QList<CPortalCall> Calls() {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }

public slots:
    QDBusObjectPath OpenFile(const QString& parent, const QString& title,
                             const QVariantMap& options, const QDBusMessage& message) {
        Q_UNUSED(parent);
        CPortalCall call;
        call.title = title;
        call.directory = options.value(QStringLiteral("directory")).toBool();
        call.currentFolder = options.value(QStringLiteral("current_folder")).toByteArray();
        call.filters = FiltersOf(options.value(QStringLiteral("filters")));
        {
            QMutexLocker lock(&m_mutex);
            m_calls.append(call);
        }
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender +
                             QLatin1Char('/') +
                             options.value(QStringLiteral("handle_token")).toString();
        // The answer comes after the reply, as from a real portal once the user has chosen.
        QTimer::singleShot(50, this, [this, path] {
            QDBusMessage signal = QDBusMessage::createSignal(
                path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
            signal << response << QVariantMap{{QStringLiteral("uris"), uris}};
            m_bus.send(signal);
        });
        return QDBusObjectPath(path);
    }

private:
    QDBusConnection m_bus;
    QMutex m_mutex;
    QList<CPortalCall> m_calls;
};

class FileChooserTest : public QObject {
    Q_OBJECT
private slots:
    void QtDialogJapaneseAndReadable();
    void QtDialogColumnsAlikeInBothLanguages_data();
    void QtDialogColumnsAlikeInBothLanguages();
    void QtDialogChoosesNamesThatAreNotUtf8();
    void PortalChooses();
    void NoPortalNoCall();
};

void FileChooserTest::QtDialogJapaneseAndReadable() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const auto write = [&](const QString& name, qsizetype size) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
    };
    write(QStringLiteral("data.qbox"), 890);
    write(QStringLiteral("noext"), 3000);

    UI::CFileChooser::Request request;
    request.current = dir.path();
    request.nameFilters = {QStringLiteral("すべてのファイル (*)")};
    const std::unique_ptr<QFileDialog> dialog = UI::CFileChooser::CreateQtDialog(nullptr, request);
    dialog->show();
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    QVERIFY(view != nullptr);
    QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 3);
    QCoreApplication::processEvents(); // the columns take their widths from the rows

    // Type and size as a Japanese user reads them; Qt's own words were English.
    QMap<QString, QStringList> rows;
    for (int row = 0; row < 3; ++row) {
        QStringList texts;
        for (int column = 0; column < 4; ++column) {
            texts << view->model()->index(row, column, view->rootIndex()).data().toString();
        }
        rows.insert(texts.takeFirst(), texts);
    }
    QCOMPARE(rows.value(QStringLiteral("sub")).mid(0, 2),
             (QStringList{QString(), QStringLiteral("ファイル フォルダー")}));
    QCOMPARE(rows.value(QStringLiteral("data.qbox")).mid(0, 2),
             (QStringList{QStringLiteral("890 バイト"), QStringLiteral("QBOX ファイル")}));
    QCOMPARE(rows.value(QStringLiteral("noext")).mid(0, 2),
             (QStringList{QStringLiteral("2.9 KB"), QStringLiteral("ファイル")}));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d \\d{1,2}:\\d\\d$"))
                .match(rows.value(QStringLiteral("noext")).at(2))
                .hasMatch());

    // No English left among the labels, the buttons and the column titles.
    const QRegularExpression english(QStringLiteral("[A-Za-z]{3,}"));
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->isVisible()) {
            texts << label->text();
        }
    }
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->isVisible()) {
            texts << button->text() << button->toolTip() << button->accessibleName();
        }
    }
    QHeaderView* header = view->header();
    for (int column = 0; column < header->count(); ++column) {
        texts << view->model()->headerData(column, Qt::Horizontal).toString();
    }
    for (const QString& text : texts) {
        QVERIFY2(!english.match(text).hasMatch(), qPrintable(text));
    }

    // Every column as wide as its longest text ("890···tes" before), the name column too.
    for (int column = 0; column < header->count(); ++column) {
        QVERIFY2(
            header->sectionSize(column) >=
                static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column),
            qPrintable(QStringLiteral("column %1: %2 < %3")
                           .arg(column)
                           .arg(header->sectionSize(column))
                           .arg(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column))));
    }
}

void FileChooserTest::QtDialogColumnsAlikeInBothLanguages_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QStringList>("expected"); // size and type of data.qbox, a.key, big, sub
    QTest::newRow("Japanese") << false << QStringList{"890 バイト", "QBOX ファイル",
                                                      "10 バイト",  "KEY ファイル",
                                                      "1.0 GB",     "ファイル",
                                                      "",           "ファイル フォルダー"};
    QTest::newRow("English") << true
                             << QStringList{"890 bytes", "QBOX file", "10 bytes", "KEY file",
                                            "1.0 GB",    "File",      "",         "File folder"};
}

// The same type and size columns in both languages, and the list's columns fill its width at a
// common screen size (a blank band after the last column before).
void FileChooserTest::QtDialogColumnsAlikeInBothLanguages() {
    QFETCH(bool, english);
    QFETCH(QStringList, expected);
    using VRAX::PortableTivorn::LANGUAGE_ENGLISH;
    using VRAX::PortableTivorn::LANGUAGE_JAPANESE;
    UI::CTranslations::Install(*qApp, english ? LANGUAGE_ENGLISH : LANGUAGE_JAPANESE);
    const auto back = qScopeGuard([] { UI::CTranslations::Install(*qApp, LANGUAGE_JAPANESE); });
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const auto write = [&](const QString& name, qint64 size) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(size)); // sparse: takes no room
    };
    write(QStringLiteral("data.qbox"), 890);
    write(QStringLiteral("a.key"), 10);
    write(QStringLiteral("big"), qint64(1) << 30);

    UI::CFileChooser::Request request;
    request.current = dir.path();
    request.nameFilters = {QStringLiteral("* (*)")};
    const std::unique_ptr<QFileDialog> dialog = UI::CFileChooser::CreateQtDialog(nullptr, request);
    dialog->resize(1280, 800);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    QVERIFY(view != nullptr);
    QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 4);
    QCoreApplication::processEvents();
    QStringList shown;
    for (const char* name : {"data.qbox", "a.key", "big", "sub"}) {
        for (int row = 0; row < 4; ++row) {
            const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
            if (index.data().toString() == QLatin1String(name)) {
                shown << index.siblingAtColumn(1).data().toString()
                      << index.siblingAtColumn(2).data().toString();
            }
        }
    }
    QCOMPARE(shown, expected);
    QHeaderView* header = view->header();
    int used = 0;
    for (int column = 0; column < header->count(); ++column) {
        used += header->isSectionHidden(column) ? 0 : header->sectionSize(column);
    }
    QVERIFY2(used >= view->viewport()->width(),
             qPrintable(QStringLiteral("%1 of %2").arg(used).arg(view->viewport()->width())));
}

void FileChooserTest::QtDialogChoosesNamesThatAreNotUtf8() {
    // Qt's dialog (no portal on this bus) leaves out names that are not UTF-8; the list under it
    // shows them as \xff and hands back their bytes.
    tivorn::test::CTempDir dir;
    const QByteArray base = QByteArray::fromStdString(dir.Path());
    for (const char* name : {"ok.qbox", "c\xff.qbox", "c\xfe.qbox", "w\xed\xa0\x80\xb0.qbox",
                             "notes\xff.txt", ".hidden\xff.qbox"}) {
        dir.Write(name, {});
    }
    std::filesystem::create_directory((base + "/d\xff").toStdString());
    std::filesystem::create_directory((base + "/sub").toStdString());
    const QString folder = UI::CHostText::FromBytes(base);

    // What the next chooser shown gets done; a chooser the step leaves open is cancelled, and a
    // message (Qt's "file not found") is noted and closed.
    std::function<void(UI::CHostFileDialog&)> step;
    QStringList messages;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            messages << box->text();
            box->reject();
            return;
        }
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<UI::CHostFileDialog*>(window);
            if (dialog != nullptr && dialog->isVisible() && step) {
                const auto run = std::move(step);
                step = nullptr;
                run(*dialog);
                if (dialog->isVisible()) {
                    dialog->reject();
                }
            }
        }
    });
    poll.start(50);
    const auto texts = [](const QListWidget* list) {
        QStringList shown;
        for (int row = 0; row < list->count(); ++row) {
            shown << list->item(row)->text();
        }
        return shown;
    };
    const auto open = [](UI::CHostFileDialog& dialog) {
        QPushButton* button = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
        QVERIFY(button->isEnabled());
        button->click();
    };
    const auto choose = [&](UI::CFileChooser::CHOOSER_MODE mode, const QString& current) {
        UI::CFileChooser::Request request;
        request.mode = mode;
        request.current = current;
        request.nameFilters = {QStringLiteral("Quelbox3(*.qbox) (*.qbox)"),
                               QStringLiteral("すべてのファイル(*.*) (*)")};
        const QString chosen = UI::CFileChooser::Choose(nullptr, request);
        return step ? QByteArray("(no chooser shown)") : UI::CHostText::ToBytes(chosen);
    };
    const auto file = UI::CFileChooser::CHOOSER_MODE_FILE;

    // The files of the filter, in order, each chosen with its bytes; the list follows the
    // folder shown and hides where there is nothing to add.
    step = [&](UI::CHostFileDialog& dialog) {
        QListWidget* names = dialog.HostNames();
        QCOMPARE(texts(names),
                 (QStringList{QStringLiteral("c\\xfe.qbox"), QStringLiteral("c\\xff.qbox"),
                              QStringLiteral("w\\ud800\\xb0.qbox")}));
        QVERIFY(names->isVisible());
        dialog.setDirectory(folder + QStringLiteral("/sub"));
        QVERIFY(!names->isVisible());
        dialog.setDirectory(folder);
        QCOMPARE(names->count(), 3);
        names->setCurrentRow(1);
        open(dialog);
    };
    QCOMPARE(choose(file, folder), base + "/c\xff.qbox");

    // Started at such a file: its folder, the file selected. Moving about Qt's list without
    // selecting there (Ctrl and the arrows) leaves it chosen.
    step = [&](UI::CHostFileDialog& dialog) {
        auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 2; }));
        view->selectionModel()->setCurrentIndex(view->model()->index(0, 0, view->rootIndex()),
                                                QItemSelectionModel::NoUpdate);
        open(dialog);
    };
    QCOMPARE(choose(file, UI::CHostText::FromBytes(base + "/w\xed\xa0\x80\xb0.qbox")),
             base + "/w\xed\xa0\x80\xb0.qbox");

    // A folder, taken with Enter.
    step = [&](UI::CHostFileDialog& dialog) {
        QCOMPARE(texts(dialog.HostNames()), QStringList{QStringLiteral("d\\xff")});
        dialog.HostNames()->setCurrentRow(0);
        QTest::keyClick(dialog.HostNames(), Qt::Key_Return);
    };
    QCOMPARE(choose(UI::CFileChooser::CHOOSER_MODE_FOLDER, folder), base + "/d\xff");

    // A file chosen in Qt's own list after one of ours was selected: Qt's choice counts.
    step = [&](UI::CHostFileDialog& dialog) {
        auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 2; }));
        dialog.HostNames()->setCurrentRow(0);
        // As a click in Qt's list selects: through the views' selection model.
        QModelIndex ok;
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
            const QModelIndex at = view->model()->index(row, 0, view->rootIndex());
            if (at.data().toString() == QStringLiteral("ok.qbox")) {
                ok = at;
            }
        }
        QVERIFY(ok.isValid());
        view->selectionModel()->setCurrentIndex(ok, QItemSelectionModel::ClearAndSelect |
                                                        QItemSelectionModel::Rows);
        QVERIFY(dialog.HostNames()->selectedItems().isEmpty());
        open(dialog);
    };
    QCOMPARE(choose(file, folder), base + "/ok.qbox");
    QCOMPARE(messages, QStringList());
}

void FileChooserTest::PortalChooses() {
    if (qEnvironmentVariableIsEmpty("TIVORN_TEST_PRIVATE_BUS")) {
        QSKIP("dbus-daemon is not installed: no private session bus for a fake portal");
    }
    QThread thread;
    QDBusConnection portalBus = QDBusConnection::connectToBus(
        QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS")), QStringLiteral("portal"));
    CFakePortal portal(portalBus);
    portal.moveToThread(&thread);
    thread.start();
    const auto cleanup = qScopeGuard([&] {
        portalBus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        thread.quit();
        thread.wait();
    });
    QVERIFY(portalBus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                     QDBusConnection::ExportAllSlots |
                                         QDBusConnection::ExportAllProperties));
    QVERIFY(portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    // Any Qt dialog means the portal was not used: it is closed and the test fails.
    int qtDialogs = 0;
    QTimer guard;
    connect(&guard, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog && dialog->isVisible()) {
                ++qtDialogs;
                dialog->reject();
            }
        }
    });
    guard.start(100);

    QTemporaryDir dir;
    // The current file's folder is named in bytes that are not UTF-8; removed here, as Qt
    // cannot remove it.
    const QByteArray in = QFile::encodeName(dir.path()) + "/in\xff";
    QVERIFY(std::filesystem::create_directory(in.toStdString()));
    const auto removeIn = qScopeGuard([&] { std::filesystem::remove(in.toStdString()); });

    // A file: the filters, the folder of the current file, and a chosen name that is not UTF-8
    // (a Windows name's lone surrogate and a stray byte among it) keeps its bytes.
    portal.uris = {QStringLiteral("file:///tmp/%E9t%E9/%ED%A0%80%B0/c%FF.qbox")};
    UI::CFileChooser::Request file;
    file.title = QStringLiteral("ファイルの選択");
    file.current = UI::CHostText::FromBytes(in + "/old.qbox");
    file.nameFilters = {QStringLiteral("Quelbox3(*.qbox) (*.qbox)"),
                        QStringLiteral("すべてのファイル(*.*) (*)")};
    const QString chosen = UI::CFileChooser::Choose(nullptr, file);
    QCOMPARE(UI::CHostText::ToBytes(chosen),
             QByteArray("/tmp/\xe9t\xe9/\xed\xa0\x80\xb0/c\xff.qbox"));

    // A folder.
    portal.uris = {QUrl::fromLocalFile(dir.path()).toString()};
    UI::CFileChooser::Request folder;
    folder.mode = UI::CFileChooser::CHOOSER_MODE_FOLDER;
    folder.current = dir.path();
    QCOMPARE(UI::CFileChooser::Choose(nullptr, folder), dir.path());

    // Cancelled in the portal: nothing chosen, and no second chooser after it.
    portal.response = 1;
    portal.uris.clear();
    QCOMPARE(UI::CFileChooser::Choose(nullptr, folder), QString());
    QCOMPARE(qtDialogs, 0);

    const QList<CPortalCall> calls = portal.Calls();
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls[0].title, QStringLiteral("ファイルの選択"));
    QVERIFY(!calls[0].directory);
    QCOMPARE(calls[0].currentFolder, in + '\0');
    QCOMPARE(calls[0].filters, (QStringList{QStringLiteral("Quelbox3(*.qbox):0*.qbox"),
                                            QStringLiteral("すべてのファイル(*.*):0*")}));
    QVERIFY(calls[1].directory);
    QCOMPARE(calls[1].currentFolder, dir.path().toUtf8() + '\0');

    // A chooser too old for folders is not asked for one.
    portal.version = 2;
    UI::CPortalFileChooser probe;
    QVERIFY(probe.Available(UI::CFileChooser::CHOOSER_MODE_FILE));
    QVERIFY(!probe.Available(UI::CFileChooser::CHOOSER_MODE_FOLDER));
}

void FileChooserTest::NoPortalNoCall() {
    // Without a portal on the bus (or without a bus) the program does not wait for one.
    UI::CPortalFileChooser probe;
    QVERIFY(!probe.Available(UI::CFileChooser::CHOOSER_MODE_FILE));
}

int main(int argc, char** argv) {
    // A private session bus, set before anything connects to one; gone with the test.
    QTemporaryDir config;
    tivorn::test::CPrivateSessionBus bus;
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus.Address().isEmpty()) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().toUtf8());
        qputenv("TIVORN_TEST_PRIVATE_BUS", "1");
    }
    // Qt's file dialog keeps its column widths in the user's configuration: none here.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication application(argc, argv);
    UI::CApplicationLook::Apply(application);
    FileChooserTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FileChooserTest.moc"
