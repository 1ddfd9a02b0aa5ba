// Launcher entries, built-in tool lookup, file icons and starting programs.
#include "DesktopEntry.h"
#include "FileIcon.h"
#include "ProgramTestTools.h"
#include "ShellOpen.h"
#include "SystemTools.h"
#include "TempDataDir.h"
#include "TestMain.h"
#include "UrlRecorder.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace ProgramTestTools;

// Records the URLs the desktop services would have opened.
class TestProgramPlatform : public QObject
{
    Q_OBJECT

private slots:
    // Slots run in declaration order on one object. Each _data slot fills a table whose rows QTest
    // feeds, one at a time, to the slot of the same name without the suffix.
    void entryName_data();
    void entryName();
    void entryFields();
    void commandLine_data();
    void commandLine();

    void builtInTools_data();
    void builtInTools();
    void builtInFallbackIcons();
    void builtInDefaultPathsFollowEnvironment();

    void entryIcon_data();
    void entryIcon();
    void missingFileHasNoIcon();

    void openExecutable();
    void openEntry_data();
    void openEntry();
    void openDocument_data();
    void openDocument();
    void openLinkEntry();

private:
    // Registered for the file and https schemes. As a member it lives across all slots, so each
    // test that inspects opened clears it first; otherwise URLs from earlier slots would still be
    // in the list.
    UrlRecorder m_recorder{"file", "https"};
};

// The rows fix the name rule: Name[zh_CN] beats Name[zh], which beats plain Name, and other locale
// keys are ignored whatever their order. Only keys inside the [Desktop Entry] group count; groups
// before or after it are skipped. Without a Type key, or without that group, the result is invalid
// and the name is empty.
void TestProgramPlatform::entryName_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("name");

    QTest::newRow("plain name") << QByteArray("[Desktop Entry]\nType=Application\nName=Calc\n") << true << u"Calc"_s;
    QTest::newRow("simplified Chinese wins")
        << QByteArray("[Desktop Entry]\nType=Application\nName=Calc\nName[de]=Rechner\nName[zh_CN]=计算器\n") << true
        << u"计算器"_s;
    QTest::newRow("Chinese without region")
        << QByteArray("[Desktop Entry]\nType=Application\nName=Calc\nName[zh]=计算\n") << true << u"计算"_s;
    QTest::newRow("other languages ignored")
        << QByteArray("[Desktop Entry]\nType=Application\nName[fr]=Calculatrice\nName=Calc\n") << true << u"Calc"_s;
    QTest::newRow("action group after main ignored")
        << QByteArray("[Desktop Entry]\nType=Application\nName=Calc\n\n[Desktop Action New]\nName[zh_CN]=新建\n")
        << true << u"Calc"_s;
    QTest::newRow("group before main ignored")
        << QByteArray("[Other]\nName=Wrong\n[Desktop Entry]\nType=Application\nName=Right\n") << true << u"Right"_s;
    // Spaces around the equals sign and at the end of the value are trimmed, and lines starting
    // with # are skipped even when they look like a Name key.
    QTest::newRow("spaces around equals and comments")
        << QByteArray("# comment\n[Desktop Entry]\nType = Application\n#Name=Hidden\nName = Spaced Out \n") << true
        << u"Spaced Out"_s;
    // The backslash-s escape becomes a leading space that is kept, unlike the trimmed spaces in
    // the row above.
    QTest::newRow("escaped space") << QByteArray("[Desktop Entry]\nType=Application\nName=\\sLead\n") << true
                                   << u" Lead"_s;
    QTest::newRow("no type is no entry") << QByteArray("[Desktop Entry]\nName=Calc\n") << false << QString();
    QTest::newRow("no main group") << QByteArray("[Other]\nType=Application\nName=Calc\n") << false << QString();
    // The explicit length 5 is needed because the literal starts with a NUL byte; without it
    // QByteArray would stop at that byte and the content would be empty.
    QTest::newRow("binary junk") << QByteArray("\x00\x01\xff\xfe[", 5) << false << QString();
}

// Each row is written as a.desktop in a fresh scratch folder, and both validity and name are
// compared. Invalid rows expect a null name.
void TestProgramPlatform::entryName()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, valid);
    QFETCH(QString, name);
    TempDataDir dir;
    const DesktopEntry entry = DesktopEntries::read(dir.write(u"a.desktop"_s, content));
    QCOMPARE(entry.valid, valid);
    QCOMPARE(entry.name, name);
}

// One entry sets every remaining key, and each one is checked against its member; Terminal,
// NoDisplay and Hidden are read as booleans. A missing file reads as invalid. The suffix check
// ignores case ("Tool.DESKTOP" passes) and needs a real suffix, so a file merely named desktop
// fails.
void TestProgramPlatform::entryFields()
{
    TempDataDir dir;
    const DesktopEntry entry = DesktopEntries::read(
        dir.write(u"a.desktop"_s,
                  "[Desktop Entry]\nType=Application\nName=A\nIcon=acc\nExec=a %U\nTryExec=a\nPath=/tmp\n"
                  "Terminal=true\nNoDisplay=true\nHidden=false\n"));
    QVERIFY(entry.valid);
    QCOMPARE(entry.icon, u"acc"_s);
    QCOMPARE(entry.exec, u"a %U"_s);
    QCOMPARE(entry.tryExec, u"a"_s);
    QCOMPARE(entry.workingDirectory, u"/tmp"_s);
    QVERIFY(entry.terminal);
    QVERIFY(entry.noDisplay);
    QVERIFY(!entry.hidden);
    QVERIFY(!DesktopEntries::read(dir.filePath(u"missing.desktop"_s)).valid);
    QVERIFY(DesktopEntries::isDesktopFile(u"/x/Tool.DESKTOP"_s));
    QVERIFY(!DesktopEntries::isDesktopFile(u"/x/desktop"_s));
}

// The rows fix how an Exec value becomes an argument list. File and URL codes vanish; a code glued
// to a word removes only the code; a percent inside quotes stays literal; %% gives one percent. %i
// becomes two arguments, --icon and the Icon value; %c becomes the localized name; %k becomes the
// entry's own path.
void TestProgramPlatform::commandLine_data()
{
    QTest::addColumn<QByteArray>("exec");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("file list code dropped") << QByteArray("gedit %U") << QStringList{u"gedit"_s};
    QTest::newRow("every file and url code dropped")
        << QByteArray("app %f %F %u %U %d %D %n %N %v %m") << QStringList{u"app"_s};
    QTest::newRow("code inside a word leaves the rest")
        << QByteArray("app --file=%f") << QStringList{u"app"_s, u"--file="_s};
    QTest::newRow("quoted program with spaces")
        << QByteArray("\"/opt/My App/run\" --flag") << QStringList{u"/opt/My App/run"_s, u"--flag"_s};
    // The C++ literal yields the Exec text sh -c "echo \\"hi\\"". The expected list shows both
    // escaping levels undone, leaving echo "hi" as a single third argument.
    QTest::newRow("escaped quote inside quotes")
        << QByteArray("sh -c \"echo \\\\\"hi\\\\\"\"") << QStringList{u"sh"_s, u"-c"_s, u"echo \"hi\""_s};
    QTest::newRow("percent inside quotes kept") << QByteArray("printf \"%f\"") << QStringList{u"printf"_s, u"%f"_s};
    QTest::newRow("literal percent") << QByteArray("printf 100%%") << QStringList{u"printf"_s, u"100%"_s};
    QTest::newRow("icon code") << QByteArray("app %i") << QStringList{u"app"_s, u"--icon"_s, u"acc"_s};
    QTest::newRow("name code") << QByteArray("app --title %c") << QStringList{u"app"_s, u"--title"_s, u"名字"_s};
    QTest::newRow("location code") << QByteArray("app %k") << QStringList{u"app"_s, u"ENTRY"_s};
    QTest::newRow("tabs and runs of spaces") << QByteArray("app \t  -x   y") << QStringList{u"app"_s, u"-x"_s, u"y"_s};
    // An empty quoted pair stays as an empty argument rather than being dropped, so the list has
    // three items.
    QTest::newRow("empty quoted argument kept") << QByteArray("app \"\" z") << QStringList{u"app"_s, QString(), u"z"_s};
    QTest::newRow("empty") << QByteArray("") << QStringList();
}

// The entry supplies Name[zh_CN], plain Name and Icon=acc for the %c and %i rows. The path is only
// known after writing, so the ENTRY placeholder in the %k row is swapped for it before comparing.
void TestProgramPlatform::commandLine()
{
    QFETCH(QByteArray, exec);
    QFETCH(QStringList, expected);
    TempDataDir dir;
    const QString path = writeDesktopEntry(dir.filePath(u"e.desktop"_s),
                                           "Type=Application\nName[zh_CN]=名字\nName=n\nIcon=acc\nExec=" + exec);
    expected.replaceInStrings(u"ENTRY"_s, path);
    QCOMPARE(DesktopEntries::commandLine(DesktopEntries::read(path), path), expected);
}

// Each string column packs several fields joined by '|', to keep one row per scenario.
void TestProgramPlatform::builtInTools_data()
{
    QTest::addColumn<QStringList>("programs"); // fake executables on the search path
    QTest::addColumn<QStringList>("entries"); // launcher entries: "file|Exec line|extra lines"
    QTest::addColumn<QStringList>("expected"); // "name|file name of the bound path"

    QTest::newRow("nothing installed") << QStringList() << QStringList() << QStringList();
    // Both programs exist, yet galculator is bound. "First" therefore means first in the tool's
    // own candidate order, not the order in which the programs were created.
    QTest::newRow("first installed of a row wins")
        << QStringList{u"xcalc"_s, u"galculator"_s} << QStringList() << QStringList{u"计算器|galculator"_s};
    // The output follows the built-in row order: dconf-editor is created first but listed last.
    QTest::newRow("absent rows left out, order kept")
        << QStringList{u"dconf-editor"_s, u"xmag"_s, u"mousepad"_s} << QStringList()
        << QStringList{u"记事本|mousepad"_s, u"放大镜|xmag"_s, u"注册表|dconf-editor"_s};
    // When a launcher entry runs an installed candidate, the bound path is the entry file rather
    // than the program.
    QTest::newRow("launcher entry preferred to the bare program")
        << QStringList{u"mousepad"_s} << QStringList{u"org.xfce.mousepad.desktop|mousepad %U|"_s}
        << QStringList{u"记事本|org.xfce.mousepad.desktop"_s};
    QTest::newRow("entry found by absolute Exec path")
        << QStringList{u"xmag"_s} << QStringList{u"xmag.desktop|/usr/bin/xmag|"_s}
        << QStringList{u"放大镜|xmag.desktop"_s};
    // The NoDisplay panel is skipped, and the visible entry whose Exec adds an argument also loses
    // to the one that runs the bare program.
    QTest::newRow("main window entry beats hidden panels")
        << QStringList{u"gnome-control-center"_s}
        << QStringList{u"a-panel.desktop|gnome-control-center display|NoDisplay=true"_s,
                       u"gnome-control-center.desktop|gnome-control-center|"_s,
                       u"b-panel.desktop|gnome-control-center sound|"_s}
        << QStringList{u"控制面板|gnome-control-center.desktop"_s};
    QTest::newRow("hidden entry ignored")
        << QStringList{u"galculator"_s} << QStringList{u"galculator.desktop|galculator|Hidden=true"_s}
        << QStringList{u"计算器|galculator"_s};
    // The galculator entry is ignored because galculator is not installed, so the installed xcalc
    // is bound.
    QTest::newRow("entry without its program does not count")
        << QStringList{u"xcalc"_s} << QStringList{u"galculator.desktop|galculator|"_s}
        << QStringList{u"计算器|xcalc"_s};
    // Exec starts with sh, so only TryExec links this entry to htop.
    QTest::newRow("TryExec names the program")
        << QStringList{u"htop"_s} << QStringList{u"htop.desktop|sh -c htop|TryExec=htop"_s}
        << QStringList{u"资源监视器|htop.desktop"_s};
    // The leading env word and the VAR=value word are passed over to reach xpad.
    QTest::newRow("env prefix skipped") << QStringList{u"xpad"_s}
                                        << QStringList{u"xpad.desktop|env GDK_BACKEND=x11 xpad|"_s}
                                        << QStringList{u"桌面便签|xpad.desktop"_s};
}

// A fake bin folder and applications folder are built, with an executable script per program. An
// empty, non-executable gnome-calculator file must not count as installed. The result is reduced
// to "name|file name" pairs in returned order.
void TestProgramPlatform::builtInTools()
{
    QFETCH(QStringList, programs);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, expected);
    TempDataDir dir;
    const QString bin = dir.filePath(u"bin"_s);
    const QString apps = dir.filePath(u"share/applications"_s);
    QDir().mkpath(bin);
    QDir().mkpath(apps);
    for (const QString &program : programs)
        QVERIFY(!writeScript(bin + u'/' + program, "exit 0").isEmpty());
    // A file that is not executable is no installed program.
    QFile plain(bin + u"/gnome-calculator"_s);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    for (const QString &e : entries) {
        const QStringList f = e.split(u'|');
        // Every entry string has two separators, so the split always gives three parts; for
        // example "xmag.desktop|/usr/bin/xmag|" gives an empty third part and no extra lines.
        QByteArray lines = "Type=Application\nName=x\nExec=" + f[1].toUtf8() + '\n' + f[2].toUtf8();
        writeDesktopEntry(apps + u'/' + f[0], lines);
    }

    const QList<SystemTool> tools = SystemTools::builtInTools({{bin}, {apps}});
    QStringList actual;
    for (const SystemTool &tool : tools)
        actual << tool.name + u'|' + QFileInfo(tool.path).fileName();
    QCOMPARE(actual, expected);
}

// With no application folders, both tools bind to bare programs. The calculator row precedes the
// control panel row, and each carries its own fallback icon resource.
void TestProgramPlatform::builtInFallbackIcons()
{
    TempDataDir dir;
    const QString bin = dir.filePath(u"bin"_s);
    writeScript(bin + u"/xcalc"_s, "exit 0");
    writeScript(bin + u"/systemsettings"_s, "exit 0");
    const QList<SystemTool> tools = SystemTools::builtInTools({{bin}, {}});
    QCOMPARE(tools.size(), 2);
    QCOMPARE(tools[0].fallbackIcon, u":/icon/logo32"_s);
    QCOMPARE(tools[1].name, u"控制面板"_s);
    QCOMPARE(tools[1].fallbackIcon, u":/icon/icon_control"_s);
}

// env stays alive across defaultSearchPaths and builtInTools, and the default program folders are
// expected to include bin. The entry sits in a kde subfolder, so application folders must be
// searched below their top level; a %c in Exec still lets it match kcalc.
void TestProgramPlatform::builtInDefaultPathsFollowEnvironment()
{
    TempDataDir dir;
    const QString bin = dir.filePath(u"bin"_s);
    writeScript(bin + u"/kcalc"_s, "exit 0");
    writeDesktopEntry(dir.filePath(u"share/applications/kde/org.kde.kcalc.desktop"_s),
                      "Type=Application\nName=KCalc\nExec=kcalc -caption %c");
    ToolEnvironment env(bin, dir.filePath(u"share"_s));
    const ToolSearchPaths paths = SystemTools::defaultSearchPaths();
    QVERIFY(paths.programDirs.contains(bin));
    const QList<SystemTool> tools = SystemTools::builtInTools(paths);
    QCOMPARE(tools.size(), 1);
    QCOMPARE(tools[0].path, dir.filePath(u"share/applications/kde/org.kde.kcalc.desktop"_s));
}

// Solid colours identify which source produced the icon: red for the absolute path, blue for the
// theme, green for the pixmaps folder.
void TestProgramPlatform::entryIcon_data()
{
    QTest::addColumn<QString>("iconLine"); // %DIR% stands for the scratch folder
    QTest::addColumn<QColor>("color"); // invalid: no icon expected

    QTest::newRow("absolute picture path") << u"Icon=%DIR%/pics/tool.png"_s << QColor(Qt::red);
    QTest::newRow("theme name") << u"Icon=qpa-test-tool"_s << QColor(Qt::blue);
    // A theme name written with a .png extension must still resolve through the theme.
    QTest::newRow("theme name written with extension") << u"Icon=qpa-test-tool.png"_s << QColor(Qt::blue);
    QTest::newRow("legacy pixmaps folder") << u"Icon=qpa-legacy"_s << QColor(Qt::green);
    QTest::newRow("unknown name") << u"Icon=no-such-icon-anywhere"_s << QColor();
    QTest::newRow("missing absolute path") << u"Icon=%DIR%/none.png"_s << QColor();
}

// A one-directory fixed-size theme and a pixmaps folder under the data folder are set up. The
// theme search path and name point QIcon at them, and ToolEnvironment makes share the data folder.
void TestProgramPlatform::entryIcon()
{
    QFETCH(QString, iconLine);
    QFETCH(QColor, color);
    TempDataDir dir;
    writePicture(dir.filePath(u"pics/tool.png"_s), Qt::red);
    writePicture(dir.filePath(u"icons/qpatest/32x32/apps/qpa-test-tool.png"_s), Qt::blue);
    dir.write(u"icons/qpatest/index.theme"_s,
              "[Icon Theme]\nName=qpatest\nDirectories=32x32/apps\n\n[32x32/apps]\nSize=32\nType=Fixed\n");
    writePicture(dir.filePath(u"share/pixmaps/qpa-legacy.png"_s), Qt::green);
    QIcon::setThemeSearchPaths({dir.filePath(u"icons"_s)});
    QIcon::setThemeName(u"qpatest"_s);
    ToolEnvironment env(QString(), dir.filePath(u"share"_s));

    // Taking absolutePath of a child file turns the scratch folder into an absolute path for the
    // Icon value.
    iconLine.replace(u"%DIR%"_s, QFileInfo(dir.filePath(u"x"_s)).absolutePath());
    const QString path = writeDesktopEntry(dir.filePath(u"tool.desktop"_s),
                                           "Type=Application\nName=T\nExec=t\n" + iconLine.toUtf8());
    const QPixmap pixmap = FileIcon::firstLargeIcon(path);
    // The theme is reset before any check can return early, so later tests never see the fake
    // theme.
    QIcon::setThemeName(QString());
    // For rows with no icon of their own, a generic file-type icon may appear. The only
    // requirement is that it is not the red picture.
    if (!color.isValid()) {
        // No picture of its own: whatever the theme offers for the file type, never a crash.
        if (!pixmap.isNull())
            QVERIFY(pixmap.toImage().pixelColor(16, 16) != QColor(Qt::red));
        return;
    }
    QVERIFY(!pixmap.isNull());
    QCOMPARE(pixmap.size(), QSize(32, 32));
    // The centre pixel at 16,16 is read so the colour shows which of the three sources was used.
    QCOMPARE(pixmap.toImage().pixelColor(16, 16), color);
}

// Both a nonexistent path and an empty icon name give a null pixmap.
void TestProgramPlatform::missingFileHasNoIcon()
{
    QVERIFY(FileIcon::firstLargeIcon(u"/nonexistent/qpa/tool"_s).isNull());
    QVERIFY(FileIcon::iconByName(QString()).isNull());
}

// The script sits in a folder with a space and writes its argument count. Running it must pass no
// arguments and send nothing to the recorder.
void TestProgramPlatform::openExecutable()
{
    TempDataDir dir;
    const QString out = dir.filePath(u"ran.txt"_s);
    const QString script = writeScript(dir.filePath(u"My Tools/run.sh"_s), "echo \"$#\" > '" + out.toUtf8() + "'");
    m_recorder.opened.clear();
    QVERIFY(ShellOpen::openPath(script));
    // Polling is needed because the program runs separately. The size check matters because the
    // shell creates the file before echo writes to it, so existence alone could pass too early.
    QTRY_VERIFY(QFile::exists(out) && QFileInfo(out).size() > 0);
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().trimmed(), QByteArray("0")); // started with no arguments
    QVERIFY(m_recorder.opened.isEmpty());
}

// The script writes "$#:$*", so "0:" means no arguments and "1:x" means the single argument x.
void TestProgramPlatform::openEntry_data()
{
    QTest::addColumn<QByteArray>("execTail"); // appended after the quoted script path
    QTest::addColumn<QByteArray>("expectedArgs");

    QTest::newRow("field codes dropped") << QByteArray(" %F") << QByteArray("0:");
    QTest::newRow("plain arguments kept") << QByteArray(" --new-window %U") << QByteArray("1:--new-window");
    QTest::newRow("name code expanded") << QByteArray(" %c") << QByteArray("1:运行");
}

// The script lives in a folder with a space, so Exec quotes its path. The field codes in each tail
// must be handled as in commandLine, with %c giving the zh_CN name.
void TestProgramPlatform::openEntry()
{
    QFETCH(QByteArray, execTail);
    QFETCH(QByteArray, expectedArgs);
    TempDataDir dir;
    const QString out = dir.filePath(u"ran.txt"_s);
    const QString script = writeScript(dir.filePath(u"bin dir/tool"_s), "echo \"$#:$*\" > '" + out.toUtf8() + "'");
    const QString entry = writeDesktopEntry(dir.filePath(u"tool.desktop"_s),
                                            "Type=Application\nName=Run\nName[zh_CN]=运行\nExec=\"" + script.toUtf8()
                                                + '"' + execTail);
    QVERIFY(ShellOpen::openPath(entry));
    QTRY_VERIFY(QFile::exists(out) && QFileInfo(out).size() > 0);
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().trimmed(), expectedArgs);
}

// All three rows must be handed to the desktop services as a document, not run. That includes a
// file with an execute bit but no interpreter line, and a script without an execute bit.
void TestProgramPlatform::openDocument_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("executable");

    QTest::newRow("text document") << QByteArray("hello") << false;
    QTest::newRow("document with an execute bit") << QByteArray("no interpreter line") << true;
    QTest::newRow("script without execute bit") << QByteArray("#!/bin/sh\nexit 0") << false;
}

void TestProgramPlatform::openDocument()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, executable);
    TempDataDir dir;
    const QString path = dir.write(u"Notes.TXT"_s, content);
    if (executable)
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    m_recorder.opened.clear();
    // The return value is not checked here; only the single recorded file URL is.
    ShellOpen::openPath(path);
    QCOMPARE(m_recorder.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
}

// A Link entry hands its URL to the recorder through the https scheme. A file without a group or
// Type returns false, and the recorder still holds only that one URL.
void TestProgramPlatform::openLinkEntry()
{
    TempDataDir dir;
    const QString entry = writeDesktopEntry(dir.filePath(u"site.desktop"_s),
                                            "Type=Link\nName=Site\nURL=https://example.invalid/a");
    m_recorder.opened.clear();
    QVERIFY(ShellOpen::openPath(entry));
    QCOMPARE(m_recorder.opened, QList<QUrl>{QUrl(u"https://example.invalid/a"_s)});
    // A broken entry starts nothing and is not handed to a file viewer either.
    const QString broken = dir.write(u"broken.desktop"_s, "garbage");
    QVERIFY(!ShellOpen::openPath(broken));
    QCOMPARE(m_recorder.opened.size(), 1);
}

QPA_TEST_MAIN(TestProgramPlatform)
#include "tst_programs_platform.moc"
