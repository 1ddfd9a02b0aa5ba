// Opening things the desktop's way on a freedesktop system: which terminal runs console programs,
// and what the user is told when nothing can open a site, a file or a program.
#include "DesktopOpen.h"
#include "ShellOpen.h"
#include "SystemTools.h"
#include "TempDataDir.h"
#include "Terminal.h"
#include "TestMain.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

class TestDesktopOpen : public QObject
{
    Q_OBJECT

private slots:
    void terminal_data();
    void terminal();
    void consoleToolNeedsTerminal_data();
    void consoleToolNeedsTerminal();
    void nothingOpens();
    void openerFailsLater_data();
    void openerFailsLater();
    void openerMissing_data();
    void openerMissing();

private:
    // Executable files in dir; a name ending in "!" is written without its execute bit.
    static void makePrograms(const TempDataDir &dir, const QStringList &names);
};

// Each file is a shell script that exits 0, written under bin/; for a name with "!" the execute
// bit is not added, so the tests see a file that exists but is not runnable.
void TestDesktopOpen::makePrograms(const TempDataDir &dir, const QStringList &names)
{
    for (QString name : names) {
        const bool executable = !name.endsWith(u'!');
        // Every "!" in the name is removed, not just the last one.
        name.remove(u'!');
        const QString path = dir.write(u"bin/"_s + name, "#!/bin/sh\nexit 0\n");
        if (executable)
            QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    }
}

void TestDesktopOpen::terminal_data()
{
    QTest::addColumn<QStringList>("programs"); // in the fake PATH
    QTest::addColumn<QString>("terminal"); // TERMINAL
    QTest::addColumn<QString>("desktop"); // XDG_CURRENT_DESKTOP
    QTest::addColumn<QStringList>("expected"); // file name of the terminal, then its options

    // x-terminal-emulator wins over both TERMINAL and the desktop's own terminal, and gets -e.
    QTest::newRow("x-terminal-emulator first")
        << QStringList{u"x-terminal-emulator"_s, u"kitty"_s, u"konsole"_s} << u"kitty"_s << u"KDE"_s
        << QStringList{u"x-terminal-emulator"_s, u"-e"_s};
    // TERMINAL is taken as it is, and kitty is given no option before the command.
    QTest::newRow("TERMINAL, needing no option")
        << QStringList{u"kitty"_s, u"konsole"_s} << u"kitty"_s << u"KDE"_s << QStringList{u"kitty"_s};
    // TERMINAL's own options are kept, and xfce4-terminal's -x comes after them.
    QTest::newRow("TERMINAL with options of its own")
        << QStringList{u"xfce4-terminal"_s} << u"xfce4-terminal --hide-menubar"_s << QString()
        << QStringList{u"xfce4-terminal"_s, u"--hide-menubar"_s, u"-x"_s};
    // A terminal the code has no entry for is given -e.
    QTest::newRow("TERMINAL unknown to us gets -e")
        << QStringList{u"myterm"_s, u"xterm"_s} << u"myterm"_s << QString() << QStringList{u"myterm"_s, u"-e"_s};
    // alacritty is not on the PATH, so KDE's konsole comes next.
    QTest::newRow("TERMINAL not installed: the desktop's own")
        << QStringList{u"konsole"_s, u"gnome-terminal"_s} << u"alacritty"_s << u"KDE"_s
        << QStringList{u"konsole"_s, u"-e"_s};
    // With XFCE named, xfce4-terminal is picked although gnome-terminal is also installed.
    QTest::newRow("desktop's own before the common list")
        << QStringList{u"gnome-terminal"_s, u"xfce4-terminal"_s} << QString() << u"XFCE"_s
        << QStringList{u"xfce4-terminal"_s, u"-x"_s};
    // XDG_CURRENT_DESKTOP may be a colon-separated list; GNOME in it picks gnome-terminal with --.
    QTest::newRow("desktop named in a list") << QStringList{u"gnome-terminal"_s, u"xterm"_s} << QString()
                                             << u"ubuntu:GNOME"_s << QStringList{u"gnome-terminal"_s, u"--"_s};
    QTest::newRow("desktop's own missing: the common list")
        << QStringList{u"xterm"_s} << QString() << u"GNOME"_s << QStringList{u"xterm"_s, u"-e"_s};
    // x-terminal-emulator without its execute bit is passed over for konsole.
    QTest::newRow("without execute bit ignored") << QStringList{u"x-terminal-emulator!"_s, u"konsole"_s} << QString()
                                                 << QString() << QStringList{u"konsole"_s, u"-e"_s};
    // htop is not a terminal, xterm cannot be run and kitty is not installed, so the command is
    // empty.
    QTest::newRow("none") << QStringList{u"htop"_s, u"xterm!"_s} << u"kitty"_s << u"KDE"_s << QStringList();
}

void TestDesktopOpen::terminal()
{
    QFETCH(QStringList, programs);
    QFETCH(QString, terminal);
    QFETCH(QString, desktop);
    QFETCH(QStringList, expected);
    TempDataDir dir;
    makePrograms(dir, programs);
    // The first folder of the search path does not exist and must be skipped without failing the
    // search.
    QStringList command = Terminal::command({dir.filePath(u"missing"_s), dir.filePath(u"bin"_s)}, terminal, desktop);
    if (!command.isEmpty()) {
        // The terminal must be found by full path in bin; only its file name is compared with the
        // expected list, which holds no temporary path.
        QCOMPARE(QFileInfo(command.first()).absolutePath(), dir.filePath(u"bin"_s));
        command.first() = QFileInfo(command.first()).fileName();
    }
    QCOMPARE(command, expected);
}

void TestDesktopOpen::consoleToolNeedsTerminal_data()
{
    QTest::addColumn<QStringList>("programs");
    QTest::addColumn<QString>("entry"); // content of htop.desktop; empty: no entry
    QTest::addColumn<QString>("offered"); // what 资源监视器 opens, relative to the folder; empty: not offered

    const QString terminalEntry = u"Type=Application\nName=htop\nExec=htop\nTerminal=true\n"_s;
    // The entry says Terminal=true, and with no terminal installed the tool is not offered at all.
    QTest::newRow("terminal entry, no terminal") << QStringList{u"htop"_s} << terminalEntry << QString();
    // With xterm present, the desktop entry is offered rather than the bare program.
    QTest::newRow("terminal entry, a terminal")
        << QStringList{u"htop"_s, u"xterm"_s} << terminalEntry << u"apps/htop.desktop"_s;
    // A console program with no desktop entry is not offered, even though a terminal exists.
    QTest::newRow("console tool without entry") << QStringList{u"htop"_s, u"xterm"_s} << QString() << QString();
    // gnome-usage, a program in bin, is offered before the htop entry.
    QTest::newRow("graphical tool first")
        << QStringList{u"gnome-usage"_s, u"htop"_s} << terminalEntry << u"bin/gnome-usage"_s;
}

void TestDesktopOpen::consoleToolNeedsTerminal()
{
    QFETCH(QStringList, programs);
    QFETCH(QString, entry);
    QFETCH(QString, offered);
    TempDataDir dir;
    makePrograms(dir, programs);
    // The test data holds only the keys, so the group header is added here.
    if (!entry.isEmpty())
        dir.write(u"apps/htop.desktop"_s, "[Desktop Entry]\n" + entry.toUtf8());
    ToolSearchPaths paths;
    paths.programDirs = {dir.filePath(u"bin"_s)};
    paths.applicationDirs = {dir.filePath(u"apps"_s)};
    QString found;
    // found stays empty when no built-in tool is named 资源监视器.
    for (const SystemTool &tool : SystemTools::builtInTools(paths)) {
        if (tool.name == u"资源监视器")
            found = tool.path;
    }
    QCOMPARE(found, offered.isEmpty() ? QString() : dir.filePath(offered));
}

void TestDesktopOpen::nothingOpens()
{
    // A bare system: no xdg-open, no browser, no terminal on the PATH.
    TempDataDir dir;
    // htop makes bin exist, but it opens nothing and is not a terminal.
    makePrograms(dir, {u"htop"_s});
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", dir.filePath(u"bin"_s).toLocal8Bit());
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
    qunsetenv("TERMINAL");
    // Only PATH is put back when the test ends.
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });

    QStringList told;
    // Each failure is reported through this callback, so told keeps the reasons in call order.
    const DesktopOpen::Failed tell = [&told](const QString &reason) { told << reason; };
    QVERIFY(!DesktopOpen::openUrl(QUrl(u"https://www.example.invalid/"_s), tell));
    // A query with Chinese text fails for the same reason as a plain site.
    QVERIFY(!DesktopOpen::openUrl(QUrl(u"http://www.example.invalid/s?wd=天气"_s), tell));
    const QString document = dir.write(u"说明.txt"_s, "hello");
    // The file exists but nothing can show it.
    QVERIFY(!ShellOpen::openPath(document, tell));
    // A file that is not there gets its own reason.
    QVERIFY(!ShellOpen::openPath(dir.filePath(u"gone.txt"_s), tell));
    const QString entry = dir.write(u"htop.desktop"_s,
                                    "[Desktop Entry]\nType=Application\nName=htop\nExec=htop\nTerminal=true\n");
    // The entry asks for a terminal, and none is on the PATH.
    QVERIFY(!ShellOpen::openPath(entry, tell));
    // One reason for each of the five failed calls, in order: two browser reasons, then no viewer,
    // a missing file and no terminal.
    QCOMPARE(told,
             (QStringList{u"无法打开：系统中没有可用的浏览器"_s, u"无法打开：系统中没有可用的浏览器"_s,
                          u"无法打开：系统中没有能打开这种文件的程序"_s, u"无法打开：文件不存在"_s,
                          u"无法打开：系统中没有可用的终端"_s}));
}

void TestDesktopOpen::openerFailsLater_data()
{
    // xdg-open is there, but nothing handles the target: it starts, then ends with a failure.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("target"); // "document": a file that exists; "install": an appstream address
    QTest::addColumn<QString>("reason");
    // Exit codes 3 and 4 from xdg-open are both reported as no usable browser.
    QTest::newRow("no browser") << 3 << u"https://www.example.invalid/"_s << u"无法打开：系统中没有可用的浏览器"_s;
    QTest::newRow("the browser failed") << 4 << u"https://www.example.invalid/"_s
                                        << u"无法打开：系统中没有可用的浏览器"_s;
    QTest::newRow("no viewer") << 3 << u"document"_s << u"无法打开：系统中没有能打开这种文件的程序"_s;
    QTest::newRow("no software centre") << 3 << u"install"_s << u"无法打开：系统中没有能打开这个地址的程序"_s;
}

void TestDesktopOpen::openerFailsLater()
{
    QFETCH(int, exitCode);
    QFETCH(QString, target);
    QFETCH(QString, reason);
    TempDataDir dir;
    // The fake xdg-open exits at once with the row's code.
    const QString opener = dir.write(u"bin/xdg-open"_s, "#!/bin/sh\nexit " + QByteArray::number(exitCode) + "\n");
    QFile::setPermissions(opener, QFile::permissions(opener) | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The fake bin comes first, so its xdg-open is found before any in the system folders that
    // follow.
    qputenv("PATH", dir.filePath(u"bin"_s).toLocal8Bit() + ":/usr/bin:/bin");
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });

    QStringList told;
    const DesktopOpen::Failed tell = [&told](const QString &why) { told << why; };
    bool started = false;
    // An unusual extension, so only the fake xdg-open could take it.
    if (target == u"document")
        started = DesktopOpen::openUrl(QUrl::fromLocalFile(dir.write(u"说明.xyz"_s, "hello")), tell);
    else if (target == u"install")
        started = DesktopOpen::openAddressAsWritten(u"appstream://org.example.Tool"_s, tell);
    else
        started = DesktopOpen::openUrl(QUrl(target), tell);
    // The opener starts, so the call reports success; the failure comes later through the
    // callback.
    QVERIFY(started);
    // QTRY_COMPARE keeps running the event loop until the reason arrives or the timeout passes.
    QTRY_COMPARE(told, QStringList{reason});
}

void TestDesktopOpen::openerMissing_data()
{
    QTest::addColumn<QStringList>("programs");
    QTest::addColumn<QString>("browser"); // BROWSER
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("missing");

    const QString site = u"https://www.example.invalid/"_s;
    const QString file = u"file:///tmp/a.txt"_s;
    QTest::newRow("nothing") << QStringList() << QString() << site << true;
    QTest::newRow("xdg-open") << QStringList{u"xdg-open"_s} << QString() << site << false;
    QTest::newRow("xdg-open, a file") << QStringList{u"xdg-open"_s} << QString() << file << false;
    // A program named in BROWSER and found on the PATH is enough for a site.
    QTest::newRow("BROWSER") << QStringList{u"mybrowser"_s} << u"mybrowser"_s << site << false;
    QTest::newRow("BROWSER not installed") << QStringList() << u"mybrowser"_s << site << true;
    // A BROWSER program does not count as an opener for a file URL.
    QTest::newRow("BROWSER does not open files") << QStringList{u"mybrowser"_s} << u"mybrowser"_s << file << true;
    // firefox on the PATH is found without BROWSER being set.
    QTest::newRow("a browser Qt knows") << QStringList{u"firefox"_s} << QString() << site << false;
    // xdg-open without its execute bit counts as missing.
    QTest::newRow("xdg-open without execute bit") << QStringList{u"xdg-open!"_s} << QString() << file << true;
}

void TestDesktopOpen::openerMissing()
{
    QFETCH(QStringList, programs);
    QFETCH(QString, browser);
    QFETCH(QString, url);
    QFETCH(bool, missing);
    TempDataDir dir;
    makePrograms(dir, programs);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", dir.filePath(u"bin"_s).toLocal8Bit());
    // An empty BROWSER is also set, just as the row gives it.
    qputenv("BROWSER", browser.toLocal8Bit());
    qunsetenv("DEFAULT_BROWSER");
    const auto restore = qScopeGuard([&] {
        qputenv("PATH", path);
        qunsetenv("BROWSER");
    });
    // True means nothing on this PATH could open the URL.
    QCOMPARE(DesktopOpen::openerMissing(QUrl(url)), missing);
}

QPA_TEST_MAIN(TestDesktopOpen)
#include "tst_desktopopen.moc"
