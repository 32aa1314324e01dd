// "ここに展開" in Dolphin: the service menu's command line, read as the desktop entry rules
// read it and run with a stand-in tivorn, gives tivorn -o <the files' folder> FILE...
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The value of key in the group of a desktop file, with the string escapes undone.
QString DesktopValue(const QString& path, const QString& group, const QString& key) {
    // A file that cannot be opened gives an empty string, the same result as a missing group or
    // key, so a caller cannot tell these cases apart.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    bool inGroup = false;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('['))) {
            // Each header line resets the flag, and only an exact "[group]" line sets it, so a
            // same-named key in any other group is skipped; within the group the first matching
            // line wins because the function returns at once.
            inGroup = line == QLatin1Char('[') + group + QLatin1Char(']');
        } else if (inGroup && line.startsWith(key + QLatin1Char('='))) {
            QString value;
            const QString raw = line.mid(key.size() + 1);
            for (qsizetype i = 0; i < raw.size(); ++i) {
                // A backslash as the last character has no partner, so it falls through and is
                // kept as it is.
                if (raw[i] == QLatin1Char('\\') && i + 1 < raw.size()) {
                    const QChar next = raw[++i];
                    // Any escape other than s, n and t yields the escaped character itself, so a
                    // doubled backslash becomes one backslash; for example a\sb becomes "a b".
                    value += next == QLatin1Char('s')   ? QChar(' ')
                             : next == QLatin1Char('n') ? QChar('\n')
                             : next == QLatin1Char('t') ? QChar('\t')
                                                        : next;
                } else {
                    value += raw[i];
                }
            }
            return value;
        }
    }
    return {};
}

// Splits an Exec value into arguments: double quotes group, and inside them a backslash
// takes the next of " ` $ \ literally; "%%" is a percent sign.
QStringList ExecArguments(const QString& exec) {
    QStringList arguments;
    QString current;
    bool quoted = false;
    bool started = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        // The "%%" check comes before the quote handling, so a doubled percent becomes one percent
        // sign both inside and outside quotes.
        if (c == QLatin1Char('%') && i + 1 < exec.size() && exec[i + 1] == QLatin1Char('%')) {
            current += exec[++i];
            started = true;
            continue;
        }
        if (quoted) {
            // Inside quotes, a backslash before any other character is kept, so "a\b" stays a\b.
            if (c == QLatin1Char('\\') && i + 1 < exec.size() &&
                QStringLiteral("\"`$\\").contains(exec[i + 1])) {
                current += exec[++i];
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            // started records that quotes were seen, so an empty pair of quotes still produces an
            // empty argument: x "" y gives x, an empty string and y.
            quoted = true;
            started = true;
        } else if (c == QLatin1Char(' ')) {
            // Runs of unquoted spaces produce no empty arguments, because nothing was started or
            // collected between them.
            if (started || !current.isEmpty()) {
                arguments << current;
            }
            current.clear();
            started = false;
        } else {
            current += c;
        }
    }
    // The last argument has no space after it, so it is added here.
    if (started || !current.isEmpty()) {
        arguments << current;
    }
    return arguments;
}

} // namespace

class FileManagerMenuTest : public QObject {
    Q_OBJECT
private slots:
    void ServiceMenuExtractsBesideTheFiles() {
        const QString menu =
            QStringLiteral(TIVORN_SOURCE_DIR) +
            QStringLiteral("/resources/linux/filemanager/tivorn-extract-here.desktop");
        QCOMPARE(DesktopValue(menu, QStringLiteral("Desktop Entry"), QStringLiteral("MimeType")),
                 QStringLiteral("application/x-qbox;"));
        const QString exec = DesktopValue(menu, QStringLiteral("Desktop Action tivornExtractHere"),
                                          QStringLiteral("Exec"));
        QStringList arguments = ExecArguments(exec);
        // %F marks where the chosen files go; an index above zero also ensures that a program name
        // comes before it.
        const qsizetype files = arguments.indexOf(QStringLiteral("%F"));
        QVERIFY2(files > 0, qPrintable(exec));

        // A stand-in tivorn that writes its arguments, each ended by a NUL.
        QTemporaryDir bin;
        const QString fake = QDir(bin.path()).filePath(QStringLiteral("tivorn"));
        QFile script(fake);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // Each argument is printed with a trailing NUL, so names containing spaces, quotes or line
        // breaks come back unchanged when the output is split.
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done\n");
        script.close();
        // Without the owner's execute bit, the script could not be started.
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
        arguments.removeAt(files);
        // After %F is removed and the program is taken off the front, every index shifts down by
        // one, which is why files - 1 is the slot where %F stood.
        const QString program = arguments.takeFirst();

        // Quotes, a dollar sign, spaces, a name ending in a line break, the root folder.
        const QStringList folders = {QStringLiteral("/home/user/受信 \"2024\" $HOME"),
                                     QStringLiteral("/home/user/受信\n"), QString()};
        for (const QString& folder : folders) {
            const QStringList chosen = {folder + QStringLiteral("/a b.qbox"),
                                        folder + QStringLiteral("/-c.qbox")};
            QStringList run = arguments;
            for (qsizetype i = 0; i < chosen.size(); ++i) {
                // For example, if %F was at index 3, the files go to indices 2 and 3 of run, in
                // their chosen order.
                run.insert(files - 1 + i, chosen[i]);
            }
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("PATH"),
                               bin.path() + QLatin1Char(':') +
                                   environment.value(QStringLiteral("PATH")));
            process.setProcessEnvironment(environment);
            // A list of arguments is passed without a shell, so quotes and $ reach the command
            // literally, and any shell in the menu's own command line must keep them intact.
            process.start(program, run);
            QVERIFY(process.waitForFinished(10000));
            QCOMPARE(process.exitCode(), 0);
            QStringList got =
                QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\0'));
            // The final NUL leaves an empty piece after the split; removing it also confirms that
            // the last argument was terminated.
            QCOMPARE(got.takeLast(), QString());
            // With an empty folder the files are /a b.qbox and /-c.qbox, so their folder is the
            // root.
            const QString expected = folder.isEmpty() ? QStringLiteral("/") : folder;
            QCOMPARE(got, QStringList({QStringLiteral("-o"), expected}) + chosen);
        }
    }
};

QTEST_MAIN(FileManagerMenuTest)
#include "FileManagerMenuTest.moc"
