// The launcher grid: built-in cells, lup.dat, context menu, re-layout, drag and drop, editor.
#include "FileDialogs.h"
#include "MarkingTranslator.h"
#include "MyMessageBox.h"
#include "ProgramEditorDialog.h"
#include "ProgramEntry.h"
#include "ProgramTableWidget.h"
#include "ProgramTestTools.h"
#include "ProgramWidget.h"
#include "TempDataDir.h"
#include "TestMain.h"
#include "UrlRecorder.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QDomDocument>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ProgramTestTools;

namespace {

// One installable stand-in per built-in row, in row order (graphical ones: a console tool needs a
// launcher entry and a terminal to be offered).
const QStringList kToolPrograms = {
    u"xcalc"_s,    u"mousepad"_s,    u"mtpaint"_s, u"lxqt-config"_s, u"kuser"_s,
    u"hardinfo"_s, u"gnome-usage"_s, u"xpad"_s,    u"bleachbit"_s,   u"arandr"_s,
    u"xmag"_s,     u"rdesktop"_s,    u"xvkbd"_s,   u"lxtask"_s,      u"dconf-editor"_s,
};

// Maps a linear cell index onto the 8-column grid: index 11 is row 1, column 3. It returns null
// for a cell without a widget, so callers can verify or compare rather than dereference blindly.
QToolButton *cellButton(const ProgramTableWidget *grid, int index)
{
    QWidget *cell = grid->cellWidget(index / 8, index % 8);
    return cell ? cell->findChild<QToolButton *>() : nullptr;
}

// Gives an empty string for an empty cell, which lets comparisons against expected names fail
// cleanly instead of crashing.
QString cellText(const ProgramTableWidget *grid, int index)
{
    const QToolButton *button = cellButton(grid, index);
    return button ? button->text() : QString();
}

// Only the user's programs, in list order. Built-in cells never appear here, whatever their
// position in the grid.
QStringList userNames(const ProgramTableWidget *grid)
{
    QStringList names;
    for (const ProgramEntry &entry : grid->userPrograms())
        names << entry.name;
    return names;
}

// The texts of every occupied cell from first on, read from the widgets themselves.
QStringList cellTexts(const ProgramTableWidget *grid, int first)
{
    // The texts are read from the cell widgets rather than from userPrograms(), so a mismatch
    // between the list and what is shown is caught.
    QStringList texts;
    // Runs to rowCount() * 8 so the trailing cells of a partly filled last row are visited too.
    for (int i = first; i < grid->rowCount() * 8; ++i) {
        // Empty cells are skipped. With 3 built-ins and 2 user programs, first = 3 yields just the
        // two user names, not the three blank cells after them.
        if (grid->cellWidget(i / 8, i % 8))
            texts << cellText(grid, i);
    }
    return texts;
}

// Types text as a user would: keys for ASCII, an input-method commit for Chinese.
void typeInto(QLineEdit *edit, const QString &text)
{
    // A single character at or above 128 switches the whole string to the input-method path.
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 128;
    if (ascii) {
        // Plain key clicks go through the same key handling a real keyboard would, so
        // textChanged-driven state such as the confirm button updates.
        QTest::keyClicks(edit, text);
        return;
    }
    // Characters such as Chinese have no key to click. A committed input-method string inserts the
    // whole text at once, the way an IME does.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(edit, &event);
}

// Stands in for the main window: takes drops itself and hands them to the page's grid.
class DropHost : public QWidget
{
public:
    // The layout reparents the page onto this host, so the host owns it. The tests hand over a
    // page released from its unique_ptr.
    explicit DropHost(ProgramWidget *page)
        : m_page(page)
    {
        setAcceptDrops(true);
        auto *layout = new QHBoxLayout(this);
        layout->addWidget(page);
    }
    // Counted so a test can prove that drag events sent to the grid's viewport ended up here, in
    // the window.
    int enters = 0;
    int drops = 0;

protected:
    // The grid's acceptsDrag sets the event's acceptance itself (acceptsDrag checks this), so its
    // return value is not needed here.
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        ++enters;
        m_page->tableWidget()->acceptsDrag(event);
    }
    // A refused move is ignored explicitly, so the move event's acceptance reflects this answer
    // and not an earlier state.
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        if (!m_page->tableWidget()->acceptsDrag(event))
            event->ignore();
    }
    // dropFiles adds every usable file to the grid and saves the list, just as a real window's
    // drop would.
    void dropEvent(QDropEvent *event) override
    {
        ++drops;
        m_page->tableWidget()->dropFiles(event);
    }

private:
    // A plain pointer for reaching the grid. Ownership sits with the widget tree through the
    // layout.
    ProgramWidget *m_page;
};

} // namespace

// Each test function, and each data row of a data-driven one, runs between init and cleanup. Every
// row therefore starts with a fresh scratch folder and its own data/lup.dat.
class TestPrograms : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and data row: creates the scratch folder and resets the
    // message-box state.
    void init();
    // Runs after every test function and data row, undoing what init and the tests set globally.
    void cleanup();

    void builtInToolNamesFollowTheLanguage();

    // Each *_data slot fills a table whose rows the slot of the same name without the suffix runs
    // once each, reading the columns with QFETCH.
    void makeEntry_data();
    void makeEntry();

    void systemPrograms_data();
    void systemPrograms();

    void loadPrograms_data();
    void loadPrograms();
    void namesShowTheirControls();
    void savePrograms_data();
    void savePrograms();
    void saveKeepsBrokenFile();
    void saveFailureKeepsGrid();

    void contextMenu_data();
    void contextMenu();
    void deleteProgram_data();
    void deleteProgram();
    void deleteRefused_data();
    void deleteRefused();
    void addRows_data();
    void addRows();
    void modifyProgram();
    void programAt_data();
    void programAt();

    void acceptsDrag_data();
    void acceptsDrag();
    void dropFiles_data();
    void dropFiles();
    void dropShortcut();
    void dropsSurviveRestart();
    void unmountedProgramSurvivesRestarts();
    void dropReachesWindowThroughGrid();

    void editorConfirmEnabled_data();
    void editorConfirmEnabled();
    void editorBrowse_data();
    void editorBrowse();
    void editorConfirm_data();
    void editorConfirm();
    void addThroughMenu();
    void modifyThroughMenu();
    void clickOpensProgram();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void relativePathResolvedOnce_data();
    void relativePathResolvedOnce();
    void pageTree();

private:
    // A page whose built-in cells are the given stand-ins and whose list is lup.dat in scratch.
    std::unique_ptr<ProgramWidget> loadPage(const QStringList &tools, bool *loadResult = nullptr);
    // Every file a test touches is addressed through here, so nothing is written outside the
    // scratch folder.
    QString scratchPath(const QString &name) const { return m_scratch->filePath(name); }
    // The list file that loadPage loads and that the save, drop, add and delete tests read back.
    QString lupPath() const { return scratchPath(u"data/lup.dat"_s); }
    // Creates files ("name") and folders ("name/") in the scratch folder.
    void makeFiles(const QStringList &names);
    // Fills %DIR% in XML and URL templates with the scratch folder's absolute path.
    QString expand(QString text) const;

    // Recreated by init and dropped by cleanup, so no state carries from one test or data row to
    // the next.
    std::unique_ptr<TempDataDir> m_scratch;
};

void TestPrograms::init()
{
    // A new scratch folder per test.
    m_scratch = std::make_unique<TempDataDir>();
    // The data folder holds lup.dat. It must exist before a test writes the list or before a save
    // targets it.
    QDir().mkpath(scratchPath(u"data"_s));
    // Auto-answering stays on for every test; deleteAsksFirst later picks a specific answer on top
    // of it.
    MyMessageBox::setAutoAnswer(true);
    // shownMessages() is compared verbatim by some tests, so messages from earlier tests must not
    // remain.
    MyMessageBox::shownMessages().clear();
}

void TestPrograms::cleanup()
{
    // The answerer set by editorBrowse captures that test's locals by reference. It is cleared
    // before they go out of scope and before another test opens a file dialog.
    FileDialogs::setAnswererForTest({});
    MyMessageBox::setAutoAnswer(false);
    // Dropped last, after the global hooks that might still point into the finished test are
    // reset.
    m_scratch.reset();
}

// Order matters: the built-in cells are loaded first, then lup.dat, so user programs always follow
// the built-ins in the grid.
std::unique_ptr<ProgramWidget> TestPrograms::loadPage(const QStringList &tools, bool *loadResult)
{
    // Each name in tools becomes a small script in the scratch bin folder. Only those tools are
    // present for the built-in rows to find.
    const QString bin = scratchPath(u"bin"_s);
    QDir().mkpath(bin);
    for (const QString &tool : tools)
        writeScript(bin + u'/' + tool, "exit 0");
    auto page = std::make_unique<ProgramWidget>();
    {
        // The braces end env's lifetime right after the built-ins are loaded. Loading lup.dat and
        // everything the test does afterwards run without it.
        ToolEnvironment env(bin, scratchPath(u"share"_s));
        page->tableWidget()->loadSystemPrograms(0);
    }
    // The return value is kept separately: a failed load still leaves a usable page, as the
    // broken-file tests need.
    const bool ok = page->tableWidget()->loadPrograms(lupPath());
    // The out parameter is optional; most tests only need the page.
    if (loadResult)
        *loadResult = ok;
    return page;
}

// Folder entries are recognised by a trailing slash, e.g. "Folder/"; everything else becomes a
// file.
void TestPrograms::makeFiles(const QStringList &names)
{
    for (const QString &name : names) {
        if (name.endsWith(u'/'))
            QDir().mkpath(scratchPath(name));
        else
            m_scratch->write(name, "content");
    }
}

// Takes the text by value so it can replace in place. The absolute folder of a file named "x" in
// the scratch folder is the scratch folder itself, so "%DIR%/a.exe" becomes "<scratch>/a.exe".
QString TestPrograms::expand(QString text) const
{
    return text.replace(u"%DIR%"_s, QFileInfo(scratchPath(u"x"_s)).absolutePath());
}

void TestPrograms::makeEntry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    // An empty expected name stands for "no entry" and makes the test check that every field is
    // empty.
    QTest::addColumn<QString>("expectedName"); // empty: no entry

    // gone.exe is never created, so an entry is refused even when a name is given.
    QTest::newRow("missing path gives no entry") << u"Tool"_s << u"gone.exe"_s << QString();
    QTest::newRow("empty path gives no entry") << u"Tool"_s << QString() << QString();
    QTest::newRow("given name kept") << u"我的工具"_s << u"tool.exe"_s << u"我的工具"_s;
    QTest::newRow("no name: file name with extension") << QString() << u"tool.exe"_s << u"tool.exe"_s;
    // Folder is created by makeEntry, so a folder counts as an existing path.
    QTest::newRow("folder exists too") << QString() << u"Folder"_s << u"Folder"_s;
    // calc.desktop carries both a plain and a zh_CN name; the expected Chinese name shows the
    // localised one wins.
    QTest::newRow("launcher entry named by its Chinese name") << QString() << u"calc.desktop"_s << u"计算器"_s;
    // junk.desktop holds only the makeFiles filler text, not a launcher entry, so the file name is
    // used.
    QTest::newRow("broken launcher entry named by file") << QString() << u"junk.desktop"_s << u"junk.desktop"_s;
}

void TestPrograms::makeEntry()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(QString, expectedName);
    makeFiles({u"tool.exe"_s, u"Folder/"_s, u"junk.desktop"_s});
    writeDesktopEntry(scratchPath(u"calc.desktop"_s),
                      "Type=Application\nName=Calculator\nName[zh_CN]=计算器\nExec=xcalc");
    // An empty path is kept empty. scratchPath("") would name the scratch folder itself, which
    // exists and would yield an entry.
    const QString fullPath = path.isEmpty() ? QString() : scratchPath(path);
    // The icon resource passed here is the fallback picture. Every row that yields an entry must
    // therefore end up with some icon.
    const ProgramEntry entry = makeProgramEntry(name, fullPath, u":/icon/logo32"_s);
    QCOMPARE(entry.name, expectedName);
    // With no entry, name, path and icon must all be empty, not just the name.
    if (expectedName.isEmpty()) {
        QVERIFY(entry.path.isEmpty());
        QVERIFY(entry.icon.isNull());
        return;
    }
    QCOMPARE(entry.path, fullPath);
    QVERIFY(!entry.icon.isNull()); // its own icon or the fallback picture
}

void TestPrograms::systemPrograms_data()
{
    QTest::addColumn<QStringList>("tools");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("firstTexts");

    QStringList withoutDisplay = kToolPrograms;
    withoutDisplay.removeAll(u"arandr"_s);
    QTest::newRow("display settings missing: magnifier moves up")
        << withoutDisplay << 14
        << QStringList{u"计算器"_s,       u"记事本"_s,     u"画图"_s,       u"控制面板"_s, u"UAC控制"_s,
                       u"系统信息"_s,     u"资源监视器"_s, u"桌面便签"_s,   u"磁盘清理"_s, u"放大镜"_s,
                       u"远程桌面连接"_s, u"屏幕键盘"_s,   u"任务管理器"_s, u"注册表"_s};
    QTest::newRow("all fifteen") << kToolPrograms << 15 << QStringList();
    // No tools at all: zero cells and zero rows, not one empty row.
    QTest::newRow("none") << QStringList() << 0 << QStringList();
    QTest::newRow("only the last") << QStringList{u"dconf-editor"_s} << 1 << QStringList{u"注册表"_s};
}

void TestPrograms::systemPrograms()
{
    QFETCH(QStringList, tools);
    QFETCH(int, count);
    QFETCH(QStringList, firstTexts);
    // Every row loads the same empty lup.dat path, so the grid holds built-in cells only.
    auto page = loadPage(tools);
    ProgramTableWidget *grid = page->tableWidget();
    QCOMPARE(grid->systemProgramCount(), count);
    QCOMPARE(grid->cellCount(), count);
    // Rows round up: 15 or 14 cells give 2 rows, 1 cell gives 1, 0 cells give 0.
    QCOMPARE(grid->rowCount(), (count + 7) / 8);
    if (!firstTexts.isEmpty())
        QCOMPARE(cellTexts(grid, 0), firstTexts);
    // Built-in cells are never user programs.
    for (int i = 0; i < count; ++i)
        QVERIFY(grid->programAt(i).name.isEmpty());
    QVERIFY(grid->userPrograms().isEmpty());
}

void TestPrograms::loadPrograms_data()
{
    // Because an empty value means "no file", the "empty file" row uses whitespace to get a real
    // file written.
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("names");

    // A missing list counts as a successful load with no programs.
    QTest::newRow("missing file") << QByteArray() << true << QStringList();
    QTest::newRow("empty file") << QByteArray("  \n") << true << QStringList();
    // Unparseable XML reports failure, and no program is added from it.
    QTest::newRow("malformed") << QByteArray("<root><program><p name=\"A\"") << false << QStringList();
    // The length is given explicitly so the embedded NUL and the bytes after it are part of the
    // content.
    QTest::newRow("not XML at all") << QByteArray("\x00\xff garbage", 10) << false << QStringList();
    QTest::newRow("two programs in order") << QByteArray(
        "<root><program><p name=\"B\" path=\"%DIR%/b.exe\"/><p name=\"A\" path=\"%DIR%/a.exe\"/></program></root>")
                                           << true << QStringList{u"B"_s, u"A"_s};
    QTest::newRow("p without name takes the file name")
        << QByteArray("<root><program><p path=\"%DIR%/a.exe\"/></program></root>") << true << QStringList{u"a.exe"_s};
    QTest::newRow("folder that exists") << QByteArray(
        "<root><program><p name=\"文件夹\" path=\"%DIR%/Folder\"/></program></root>")
                                        << true << QStringList{u"文件夹"_s};
    // Any child element of program is read by its attributes, whatever its tag name.
    QTest::newRow("other tags read all the same") << QByteArray(
        "<root><program><q name=\"Q\" path=\"%DIR%/a.exe\"/><p name=\"P\" path=\"%DIR%/b.exe\"/></program></root>")
                                                  << true << QStringList{u"Q"_s, u"P"_s};
    // An entry whose file has vanished is still loaded and stays in place in the order.
    QTest::newRow("vanished file kept") << QByteArray("<root><program><p name=\"Gone\" path=\"%DIR%/gone.exe\"/><p "
                                                      "name=\"A\" path=\"%DIR%/a.exe\"/></program></root>")
                                        << true << QStringList{u"Gone"_s, u"A"_s};
    // An entry with no path is dropped, even though it has a name.
    QTest::newRow("entry without path dropped")
        << QByteArray("<root><program><p name=\"NoPath\"/></program></root>") << true << QStringList();
    // Entries placed directly under the document element are ignored; a program element is
    // required.
    QTest::newRow("no program element") << QByteArray("<root><p name=\"A\" path=\"%DIR%/a.exe\"/></root>") << true
                                        << QStringList();
    // The document element's own name is not checked, only its program child.
    QTest::newRow("document element name not examined")
        << QByteArray("<list><program><p name=\"A\" path=\"%DIR%/a.exe\"/></program></list>") << true
        << QStringList{u"A"_s};
    // Only the first program element is read; entries in later ones are ignored.
    QTest::newRow("only the first program element")
        << QByteArray("<root><program><p name=\"A\" path=\"%DIR%/a.exe\"/></program><program><p name=\"B\" "
                      "path=\"%DIR%/b.exe\"/></program></root>")
        << true << QStringList{u"A"_s};
    QTest::newRow("with declaration and Chinese")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n    <program>\n        <p name=\"记事本\" "
                      "path=\"%DIR%/a.exe\"/>\n    </program>\n</root>\n")
        << true << QStringList{u"记事本"_s};
}

void TestPrograms::loadPrograms()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, result);
    QFETCH(QStringList, names);
    makeFiles({u"a.exe"_s, u"b.exe"_s, u"Folder/"_s});
    // Only rows with content write the list file; the "missing file" row leaves none.
    if (!content.isEmpty())
        m_scratch->write(u"data/lup.dat"_s, expand(QString::fromUtf8(content)).toUtf8());

    bool ok = false;
    // Three built-ins, so user programs start at cell 3.
    auto page = loadPage({u"xcalc"_s, u"mousepad"_s, u"xmag"_s}, &ok);
    ProgramTableWidget *grid = page->tableWidget();
    QCOMPARE(ok, result);
    QCOMPARE(grid->systemProgramCount(), 3);
    QCOMPARE(userNames(grid), names);
    // The user programs sit right after the built-in cells.
    QCOMPARE(cellTexts(grid, 3), names);
    // No cells beyond the built-ins and the loaded programs, so nothing dropped leaves a gap.
    QCOMPARE(grid->cellCount(), 3 + names.size());
}

void TestPrograms::namesShowTheirControls()
{
    // A right-to-left override would show "\u202Eexe.txt" as "txt.exe": the cell shows the control
    // itself; the list keeps the name as it was.
    makeFiles({u"a.exe"_s});
    // One name starts with a right-to-left override, the other has a zero-width space inside. Both
    // are invisible characters that could disguise a name.
    m_scratch->write(u"data/lup.dat"_s,
                     expand(u"<root><program><p name=\"\u202Eexe.txt\" path=\"%DIR%/a.exe\"/>"
                            "<p name=\"记\u200B事本\" path=\"%DIR%/a.exe\"/></program></root>"_s)
                         .toUtf8());
    bool ok = false;
    auto page = loadPage({u"xcalc"_s}, &ok);
    QVERIFY(ok);
    ProgramTableWidget *grid = page->tableWidget();
    // The stored names keep the invisible characters unchanged.
    QCOMPARE(userNames(grid), (QStringList{u"\u202Eexe.txt"_s, u"记\u200B事本"_s}));
    // The cells replace each control with a visible <U+XXXX> marker, so the text cannot be shown
    // reversed or with hidden breaks.
    QCOMPARE(cellTexts(grid, 1), (QStringList{u"<U+202E>exe.txt"_s, u"记<U+200B>事本"_s}));
    // The tooltip is marked the same way, so hovering shows no different text.
    QCOMPARE(cellButton(grid, 1)->toolTip(), u"<U+202E>exe.txt"_s);
}

void TestPrograms::savePrograms_data()
{
    // Each value is both a file created in the scratch folder and, since addProgram gets no name,
    // the program's name.
    QTest::addColumn<QStringList>("added"); // files added in order, then saved
    QTest::addColumn<QStringList>("removeBeforeSave");
    QTest::addColumn<QStringList>("saved"); // the "p" elements, in file order

    QTest::newRow("empty list") << QStringList() << QStringList() << QStringList();
    QTest::newRow("cell order") << QStringList{u"b.exe"_s, u"a.exe"_s} << QStringList()
                                << QStringList{u"b.exe"_s, u"a.exe"_s};
    // a.exe is deleted before saving and must still be written, in its original place.
    QTest::newRow("vanished file kept in the file")
        << QStringList{u"a.exe"_s, u"b.exe"_s} << QStringList{u"a.exe"_s} << QStringList{u"a.exe"_s, u"b.exe"_s};
    // Ampersand, angle brackets and quotes must be escaped on save for the file to parse back to
    // the same names.
    QTest::newRow("markup and Chinese in names") << QStringList{u"a&<\"b\">.exe"_s, u"记事本.txt"_s} << QStringList()
                                                 << QStringList{u"a&<\"b\">.exe"_s, u"记事本.txt"_s};
}

void TestPrograms::savePrograms()
{
    QFETCH(QStringList, added);
    QFETCH(QStringList, removeBeforeSave);
    QFETCH(QStringList, saved);
    makeFiles(added);
    auto page = loadPage({u"xcalc"_s});
    ProgramTableWidget *grid = page->tableWidget();
    // An empty name makes addProgram take the file name, which the checks below rely on.
    for (const QString &name : added)
        QVERIFY(grid->addProgram(QString(), scratchPath(name)));
    // Files removed after adding simulate programs that vanish while the application runs.
    for (const QString &name : removeBeforeSave)
        QVERIFY(QFile::remove(scratchPath(name)));
    QVERIFY(grid->savePrograms(lupPath()));

    const QByteArray bytes = m_scratch->read(u"data/lup.dat"_s);
    // No declaration, indented by four.
    QVERIFY2(
        bytes.startsWith(saved.isEmpty() ? "<root>\n    <program/>\n</root>" : "<root>\n    <program>\n        <p "),
        bytes.constData());
    QDomDocument doc;
    // Parsing the bytes back proves the escaping in the markup row produced well-formed XML.
    QVERIFY(doc.setContent(bytes));
    QCOMPARE(doc.documentElement().tagName(), u"root"_s);
    const QDomElement program = doc.documentElement().firstChildElement();
    QCOMPARE(program.tagName(), u"program"_s);
    QStringList names;
    for (QDomElement p = program.firstChildElement(); !p.isNull(); p = p.nextSiblingElement()) {
        QCOMPARE(p.tagName(), u"p"_s);
        // Exactly two attributes per entry, so nothing beyond name and path is written.
        QCOMPARE(p.attributes().count(), 2);
        // Names are file names here, so each path must be the scratch path of its name; this ties
        // name and path of one entry together.
        QCOMPARE(p.attribute(u"path"_s), scratchPath(p.attribute(u"name"_s)));
        names << p.attribute(u"name"_s);
    }
    QCOMPARE(names, saved);
    // Vanished programs stay in the grid for this run.
    QCOMPARE(grid->userPrograms().size(), added.size());
    // No .broken copy is made when the old list was not broken (here there was none).
    QVERIFY(!QFile::exists(lupPath() + u".broken"_s));
}

void TestPrograms::saveKeepsBrokenFile()
{
    // A list cut off mid-element, which fails to load.
    const QByteArray broken = "<root><program><p name=\"A\" path=\"/x\"";
    m_scratch->write(u"data/lup.dat"_s, broken);
    makeFiles({u"a.exe"_s});
    // ok starts true so the false below shows loadPage really reported the failure.
    bool ok = true;
    auto page = loadPage({}, &ok);
    QVERIFY(!ok);
    QVERIFY(page->tableWidget()->addProgram(QString(), scratchPath(u"a.exe"_s)));
    QVERIFY(page->tableWidget()->savePrograms(lupPath()));
    // Saving over an unreadable list first keeps its exact bytes in lup.dat.broken, so the old
    // content is not lost.
    QCOMPARE(m_scratch->read(u"data/lup.dat.broken"_s), broken);
    // The new list is still written, with the program added after the failed load.
    QVERIFY(m_scratch->read(u"data/lup.dat"_s).contains("a.exe"));
}

void TestPrograms::saveFailureKeepsGrid()
{
    // blocker is a plain file, so a path under it cannot be created as a folder.
    makeFiles({u"a.exe"_s, u"blocker"_s});
    auto page = loadPage({});
    ProgramTableWidget *grid = page->tableWidget();
    QVERIFY(grid->addProgram(u"A"_s, scratchPath(u"a.exe"_s)));
    // A file where the folder should be: nothing can be written there.
    QVERIFY(!grid->savePrograms(scratchPath(u"blocker/lup.dat"_s)));
    // The failed save must not have touched the file in the folder's place.
    QCOMPARE(m_scratch->read(u"blocker"_s), QByteArray("content"));
    // A failed save leaves the grid's programs as they were.
    QCOMPARE(userNames(grid), QStringList{u"A"_s});
}

void TestPrograms::contextMenu_data()
{
    // With three built-ins and two user programs, cells 0 to 2 are built-in, 3 and 4 are user
    // programs, and 5 is empty.
    QTest::addColumn<int>("cell");
    QTest::addColumn<bool>("onButton"); // press the program's button rather than the cell margin
    QTest::addColumn<bool>("userEnabled");

    QTest::newRow("empty cell") << 5 << false << false;
    QTest::newRow("built-in program") << 1 << false << false;
    QTest::newRow("built-in button") << 0 << true << false;
    QTest::newRow("user program") << 3 << false << true;
    QTest::newRow("user button") << 4 << true << true;
}

void TestPrograms::contextMenu()
{
    QFETCH(int, cell);
    QFETCH(bool, onButton);
    QFETCH(bool, userEnabled);
    makeFiles({u"a.exe"_s, u"b.exe"_s});
    auto page = loadPage({u"xcalc"_s, u"mousepad"_s, u"xmag"_s});
    ProgramTableWidget *grid = page->tableWidget();
    QVERIFY(grid->addProgram(QString(), scratchPath(u"a.exe"_s)));
    QVERIFY(grid->addProgram(QString(), scratchPath(u"b.exe"_s)));
    // The page must be shown for visualRect to give real geometry and for mouse events to reach
    // the widgets.
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));

    // The cell's rectangle in viewport coordinates, used to press in the cell's margin outside the
    // button.
    const QRect rect = grid->visualRect(grid->model()->index(cell / 8, cell % 8));
    if (onButton) {
        QToolButton *button = cellButton(grid, cell);
        QVERIFY(button);
        // A point just inside the button's corner, so the press lands on the button itself.
        QTest::mousePress(button, Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseRelease(button, Qt::RightButton, {}, QPoint(5, 5));
    } else {
        // Three pixels in from the cell's corner: on the viewport, in the margin outside the
        // cell's button.
        QTest::mousePress(grid->viewport(), Qt::RightButton, {}, rect.topLeft() + QPoint(3, 3));
        QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, rect.topLeft() + QPoint(3, 3));
    }
    auto *menu = grid->findChild<QMenu *>(u"programMenu"_s);
    QVERIFY(menu);
    // QTRY waits, because the menu may be shown only after the event loop runs.
    QTRY_VERIFY(menu->isVisible());
    const QList<QAction *> actions = menu->actions();
    // Add is always enabled; Delete and Modify only for a user program, whichever way the cell was
    // clicked.
    QCOMPARE(actions.size(), 3);
    QCOMPARE(actions[0]->text(), u"添加"_s);
    QCOMPARE(actions[1]->text(), u"删除"_s);
    QCOMPARE(actions[2]->text(), u"修改"_s);
    QVERIFY(actions[0]->isEnabled());
    QCOMPARE(actions[1]->isEnabled(), userEnabled);
    QCOMPARE(actions[2]->isEnabled(), userEnabled);
    // The right click also makes the clicked cell current, which is the cell the menu's actions
    // then act on.
    QCOMPARE(grid->currentRow() * 8 + grid->currentColumn(), cell);
    // Closed so the menu does not outlive the test's page.
    menu->close();
}

void TestPrograms::deleteProgram_data()
{
    QTest::addColumn<int>("builtIns");
    QTest::addColumn<int>("users");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("rowsAfter");
    QTest::addColumn<QStringList>("namesAfter");

    // 3 built-ins + 6 users = 9 cells in 2 rows. Deleting index 8 (u5) leaves 8 cells, so the
    // second row goes.
    QTest::newRow("only program of the last row removes the row")
        << 3 << 6 << 8 << 1 << QStringList{u"u0"_s, u"u1"_s, u"u2"_s, u"u3"_s, u"u4"_s};
    // Deleting index 4 (u1) moves u5 from index 8 up to 7: 8 cells, 1 row.
    QTest::newRow("earlier program pulls the last row's one up")
        << 3 << 6 << 4 << 1 << QStringList{u"u0"_s, u"u2"_s, u"u3"_s, u"u4"_s, u"u5"_s};
    // 3 + 7 = 10 cells. Deleting index 3 (u0) leaves 9, so the second row stays for u6.
    QTest::newRow("row kept while it still has a program")
        << 3 << 7 << 3 << 2 << QStringList{u"u1"_s, u"u2"_s, u"u3"_s, u"u4"_s, u"u5"_s, u"u6"_s};
    // The only cell removed leaves an empty grid with no rows.
    QTest::newRow("last program of all, no built-ins") << 0 << 1 << 0 << 0 << QStringList();
    // Eight built-ins fill row 0 and the user program sits alone at index 8. Deleting it leaves
    // exactly one row of built-ins.
    QTest::newRow("row of built-ins stays") << 8 << 1 << 8 << 1 << QStringList();
}

void TestPrograms::deleteProgram()
{
    QFETCH(int, builtIns);
    QFETCH(int, users);
    QFETCH(int, index);
    QFETCH(int, rowsAfter);
    QFETCH(QStringList, namesAfter);
    makeFiles({u"f.exe"_s});
    auto page = loadPage(kToolPrograms.mid(0, builtIns));
    ProgramTableWidget *grid = page->tableWidget();
    for (int i = 0; i < users; ++i)
        QVERIFY(grid->addProgram(u"u%1"_s.arg(i), scratchPath(u"f.exe"_s)));

    QVERIFY(grid->deleteProgram(index));
    // Flushes deferred deletions, so widgets scheduled with deleteLater are gone before cells are
    // counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(grid->rowCount(), rowsAfter);
    QCOMPARE(grid->cellCount(), builtIns + namesAfter.size());
    QCOMPARE(userNames(grid), namesAfter);
    // The remaining user programs must shift up without a gap, right after the built-ins.
    QCOMPARE(cellTexts(grid, builtIns), namesAfter);
    QCOMPARE(grid->systemProgramCount(), builtIns);
}

void TestPrograms::deleteRefused_data()
{
    QTest::addColumn<int>("index");
    // With two built-ins and one user program, index 1 is a built-in and index 4 is empty.
    QTest::newRow("built-in cell") << 1;
    QTest::newRow("empty cell") << 4;
    QTest::newRow("far past the end") << 100;
    QTest::newRow("negative") << -1;
}

void TestPrograms::deleteRefused()
{
    QFETCH(int, index);
    makeFiles({u"f.exe"_s});
    auto page = loadPage({u"xcalc"_s, u"mousepad"_s});
    ProgramTableWidget *grid = page->tableWidget();
    QVERIFY(grid->addProgram(u"U"_s, scratchPath(u"f.exe"_s)));
    // Delete and modify are refused for the same indexes, so neither can touch a non-user cell.
    QVERIFY(!grid->deleteProgram(index));
    QVERIFY(!grid->modifyProgram(index, u"X"_s, scratchPath(u"f.exe"_s)));
    // Nothing changed: two built-ins plus U.
    QCOMPARE(grid->cellCount(), 3);
    QCOMPARE(cellTexts(grid, 0), (QStringList{u"计算器"_s, u"记事本"_s, u"U"_s}));
}

void TestPrograms::addRows_data()
{
    QTest::addColumn<int>("builtIns");
    QTest::addColumn<int>("users");
    QTest::addColumn<int>("rows");

    // 3 + 5 = 8 cells fit one row exactly.
    QTest::newRow("filling the first row exactly") << 3 << 5 << 1;
    // The ninth cell opens a second row.
    QTest::newRow("next one adds a row") << 3 << 6 << 2;
    // 3 + 13 = 16 cells fill two rows exactly, without a third.
    QTest::newRow("filling the second row exactly") << 3 << 13 << 2;
    // Eight built-ins fill row 0, so the first user program needs row 1.
    QTest::newRow("built-ins fill a row, first user program") << 8 << 1 << 2;
    QTest::newRow("no built-ins, one program") << 0 << 1 << 1;
}

void TestPrograms::addRows()
{
    QFETCH(int, builtIns);
    QFETCH(int, users);
    QFETCH(int, rows);
    makeFiles({u"f.exe"_s});
    auto page = loadPage(kToolPrograms.mid(0, builtIns));
    ProgramTableWidget *grid = page->tableWidget();
    for (int i = 0; i < users; ++i)
        QVERIFY(grid->addProgram(u"u%1"_s.arg(i), scratchPath(u"f.exe"_s)));
    QCOMPARE(grid->rowCount(), rows);
    QCOMPARE(grid->cellCount(), builtIns + users);
    // The last added program sits in the last occupied cell: for 3 built-ins and 6 users, index 8
    // holds u5.
    QCOMPARE(cellText(grid, builtIns + users - 1), u"u%1"_s.arg(users - 1));
    // Adding a missing file is refused and must not grow the grid by a row.
    QVERIFY(!grid->addProgram(u"gone"_s, scratchPath(u"gone.exe"_s)));
    QCOMPARE(grid->rowCount(), rows);
}

void TestPrograms::modifyProgram()
{
    makeFiles({u"a.exe"_s, u"b.exe"_s});
    auto page = loadPage({u"xcalc"_s});
    ProgramTableWidget *grid = page->tableWidget();
    QVERIFY(grid->addProgram(u"A"_s, scratchPath(u"a.exe"_s)));
    QVERIFY(grid->addProgram(u"B"_s, scratchPath(u"b.exe"_s)));
    // Renames A, the program at index 1, and repoints it at b.exe.
    QVERIFY(grid->modifyProgram(1, u"新名字"_s, scratchPath(u"b.exe"_s)));
    QCOMPARE(grid->cellCount(), 3);
    // The rename happens in place: the cell count stays 3, B stays at index 2, and no new cell is
    // added.
    QCOMPARE(cellTexts(grid, 1), (QStringList{u"新名字"_s, u"B"_s}));
    // The button's object name carries the program's path, so it must follow the change too.
    QCOMPARE(cellButton(grid, 1)->objectName(), scratchPath(u"b.exe"_s));
    QCOMPARE(grid->programAt(1).path, scratchPath(u"b.exe"_s));
    // A missing target path is refused, and B stays as it was.
    QVERIFY(!grid->modifyProgram(2, u"X"_s, scratchPath(u"gone.exe"_s)));
    QCOMPARE(grid->programAt(2).name, u"B"_s);
}

void TestPrograms::programAt_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    // One built-in at index 0, A at 1, B at 2; index 3 is an empty cell and a negative index is
    // out of range.
    QTest::newRow("built-in") << 0 << QString();
    QTest::newRow("first user") << 1 << u"A"_s;
    QTest::newRow("second user") << 2 << u"B"_s;
    QTest::newRow("empty") << 3 << QString();
    QTest::newRow("negative") << -5 << QString();
}

void TestPrograms::programAt()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    makeFiles({u"a.exe"_s});
    auto page = loadPage({u"xcalc"_s});
    QVERIFY(page->tableWidget()->addProgram(u"A"_s, scratchPath(u"a.exe"_s)));
    QVERIFY(page->tableWidget()->addProgram(u"B"_s, scratchPath(u"a.exe"_s)));
    QCOMPARE(page->tableWidget()->programAt(index).name, name);
}

void TestPrograms::acceptsDrag_data()
{
    // File URLs are written as "file:%DIR%/..." and expanded before use.
    QTest::addColumn<QStringList>("urls"); // %DIR% is the scratch folder
    QTest::addColumn<bool>("accepted");

    QTest::newRow("one file") << QStringList{u"file:%DIR%/a.exe"_s} << true;
    // Folders alone are not enough to accept a drag.
    QTest::newRow("folders only") << QStringList{u"file:%DIR%/Folder"_s, u"file:%DIR%/Other"_s} << false;
    // One existing file among the URLs makes the whole drag acceptable.
    QTest::newRow("folder then file") << QStringList{u"file:%DIR%/Folder"_s, u"file:%DIR%/a.exe"_s} << true;
    // A nested file with a mixed-case name and extension is accepted like any other existing file.
    QTest::newRow("mixed-case path") << QStringList{u"file:%DIR%/Apps/Tool.AppImage"_s} << true;
    // Only local files count; a web address is refused even though it looks like a program.
    QTest::newRow("web address") << QStringList{u"https://example.invalid/a.exe"_s} << false;
    // A file URL that does not exist is refused.
    QTest::newRow("missing file") << QStringList{u"file:%DIR%/gone.exe"_s} << false;
    QTest::newRow("no URLs") << QStringList() << false;
}

void TestPrograms::acceptsDrag()
{
    QFETCH(QStringList, urls);
    QFETCH(bool, accepted);
    // The nested Apps file is created along with the others.
    makeFiles({u"a.exe"_s, u"Folder/"_s, u"Other/"_s, u"Apps/Tool.AppImage"_s});
    auto page = loadPage({});
    QMimeData data;
    // A drag with text but no URLs, so the mime data is not simply empty.
    if (urls.isEmpty()) {
        data.setText(u"just text"_s);
    } else {
        QList<QUrl> list;
        for (const QString &url : urls)
            list << QUrl(expand(url));
        data.setUrls(list);
    }
    // The drag offers both copy and link actions.
    QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, {});
    // The event starts out ignored, so its acceptance below can only come from acceptsDrag.
    event.ignore();
    QCOMPARE(page->tableWidget()->acceptsDrag(&event), accepted);
    QCOMPARE(event.isAccepted(), accepted);
    // An accepted drag takes the action the source proposed.
    if (accepted)
        QCOMPARE(event.dropAction(), event.proposedAction());
}

void TestPrograms::dropFiles_data()
{
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("files") << QStringList{u"file:%DIR%/b.exe"_s, u"file:%DIR%/a.exe"_s} << true
                           << QStringList{u"b.exe"_s, u"a.exe"_s};
    // Folders are added on drop, even though they alone would not make a drag acceptable.
    QTest::newRow("files and folders: folders added too")
        << QStringList{u"file:%DIR%/Folder"_s, u"file:%DIR%/a.exe"_s} << true << QStringList{u"Folder"_s, u"a.exe"_s};
    // A remote URL and a missing file are skipped; the drop still succeeds for the remaining file.
    QTest::newRow("remote and missing skipped")
        << QStringList{u"https://example.invalid/x.exe"_s, u"file:%DIR%/gone.exe"_s, u"file:%DIR%/a.exe"_s} << true
        << QStringList{u"a.exe"_s};
    // No deduplication: each dropped URL gets its own cell.
    QTest::newRow("same file twice gets two cells")
        << QStringList{u"file:%DIR%/a.exe"_s, u"file:%DIR%/a.exe"_s} << true << QStringList{u"a.exe"_s, u"a.exe"_s};
    // Text without URLs makes the drop fail and adds nothing.
    QTest::newRow("no URLs") << QStringList() << false << QStringList();
}

void TestPrograms::dropFiles()
{
    QFETCH(QStringList, urls);
    QFETCH(bool, result);
    QFETCH(QStringList, names);
    makeFiles({u"a.exe"_s, u"b.exe"_s, u"Folder/"_s, u"old.exe"_s});
    // An existing entry, so dropped programs must be appended after it and the saved file must
    // keep it.
    m_scratch->write(u"data/lup.dat"_s,
                     expand(u"<root><program><p name=\"Old\" path=\"%DIR%/old.exe\"/></program></root>"_s).toUtf8());
    // Two built-ins, so user cells start at index 2.
    auto page = loadPage({u"xcalc"_s, u"mousepad"_s});
    ProgramTableWidget *grid = page->tableWidget();

    QMimeData data;
    QList<QUrl> list;
    for (const QString &url : urls)
        list << QUrl(expand(url));
    if (list.isEmpty())
        data.setText(u"text"_s);
    else
        data.setUrls(list);
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCOMPARE(grid->dropFiles(&event), result);

    // Old stays first, followed by the dropped programs in drop order.
    const QStringList expected = QStringList{u"Old"_s} + names;
    QCOMPARE(userNames(grid), expected);
    QCOMPARE(cellTexts(grid, 2), expected);
    QCOMPARE(grid->cellCount(), 2 + expected.size());
    // Only a successful drop writes the list; a failed one is not checked.
    if (result) {
        // Saved at once, in cell order.
        const QByteArray saved = m_scratch->read(u"data/lup.dat"_s);
        for (const QString &name : names)
            QVERIFY2(saved.contains("name=\"" + name.toUtf8() + '"'), saved.constData());
        // One entry per program, so nothing is duplicated or lost in the save.
        QCOMPARE(int(saved.count("<p ")), expected.size());
    }
}

void TestPrograms::dropShortcut()
{
    // A picture in one flat colour, so the icon's origin can be checked by a single pixel.
    writePicture(scratchPath(u"pics/calc.png"_s), Qt::magenta);
    // A launcher entry whose Icon line points at that picture.
    const QString entry = writeDesktopEntry(scratchPath(u"Calc.desktop"_s),
                                            "Type=Application\nName=Calculator\nName[zh_CN]=计算器\nExec=xcalc\nIcon="
                                                + scratchPath(u"pics/calc.png"_s).toUtf8());
    auto page = loadPage({});
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(entry)});
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QVERIFY(page->tableWidget()->dropFiles(&event));
    // The dropped launcher entry is named by its localised name, not by its file name.
    QCOMPARE(userNames(page->tableWidget()), QStringList{u"计算器"_s});
    QToolButton *button = cellButton(page->tableWidget(), 0);
    QVERIFY(button);
    // The cell keeps the launcher entry's own path, not its Exec command.
    QCOMPARE(button->objectName(), entry);
    QCOMPARE(button->iconSize(), QSize(32, 32));
    // A magenta centre pixel proves the icon came from the entry's Icon picture.
    QCOMPARE(button->icon().pixmap(32, 32).toImage().pixelColor(16, 16), QColor(Qt::magenta));
}

void TestPrograms::dropsSurviveRestart()
{
    makeFiles({u"a.exe"_s, u"Folder/"_s});
    {
        auto page = loadPage({u"xcalc"_s});
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(scratchPath(u"a.exe"_s)), QUrl::fromLocalFile(scratchPath(u"Folder"_s))});
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QVERIFY(page->tableWidget()->dropFiles(&event));
    }
    auto page = loadPage({u"xcalc"_s});
    ProgramTableWidget *grid = page->tableWidget();
    QCOMPARE(userNames(grid), (QStringList{u"a.exe"_s, u"Folder"_s}));
    // programAt takes grid cell indexes, so with one built-in the dropped programs sit at 1 and 2.
    QCOMPARE(grid->programAt(1).path, scratchPath(u"a.exe"_s));
    QCOMPARE(grid->programAt(2).path, scratchPath(u"Folder"_s));
    QCOMPARE(cellTexts(grid, 0), (QStringList{u"计算器"_s, u"a.exe"_s, u"Folder"_s}));
}

void TestPrograms::dropReachesWindowThroughGrid()
{
    makeFiles({u"a.exe"_s});
    auto page = loadPage({});
    ProgramTableWidget *grid = page->tableWidget();
    // Ownership moves to the host through its layout, so the page is released from its unique_ptr.
    DropHost host(page.release());
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    // The grid takes drops itself (drop-only mode) but refuses files, so they reach the window.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(scratchPath(u"a.exe"_s))});
    const QPoint pos(20, 20);
    QDragEnterEvent enter(pos, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &enter);
    // The enter event reached the host, and the host's acceptsDrag accepted it.
    QCOMPARE(host.enters, 1);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(pos, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &move);
    // The move must stay accepted, or no drop would follow in a real drag.
    QVERIFY(move.isAccepted());
    QDropEvent drop(QPointF(pos), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &drop);
    // The drop reached the host exactly once, and the host's dropFiles added the file.
    QCOMPARE(host.drops, 1);
    QCOMPARE(userNames(grid), QStringList{u"a.exe"_s});
}

void TestPrograms::unmountedProgramSurvivesRestarts()
{
    // A program on a drive that is not mounted at start: kept, shown as missing, saved again.
    makeFiles({u"a.exe"_s});
    // The usb folder is not created yet, so this path stands for an unmounted drive.
    const QString usb = scratchPath(u"usb/tool.exe"_s);
    m_scratch->write(u"data/lup.dat"_s,
                     expand(u"<root><program><p name=\"U盘工具\" path=\"%DIR%/usb/tool.exe\"/>"
                            u"<p name=\"A\" path=\"%DIR%/a.exe\"/></program></root>"_s)
                         .toUtf8());
    // Two starts: the second proves the entry written back by the first save loads again
    // unchanged.
    for (int start = 0; start < 2; ++start) {
        auto page = loadPage({});
        ProgramTableWidget *grid = page->tableWidget();
        QCOMPARE(userNames(grid), (QStringList{u"U盘工具"_s, u"A"_s}));
        QVERIFY(grid->programAt(0).missing);
        QCOMPARE(grid->programAt(0).path, usb);
        QVERIFY(!grid->programAt(1).missing);
        // Cell (0, 0) is the missing program's, since this page has no built-ins.
        const auto *button = grid->cellWidget(0, 0)->findChild<QToolButton *>();
        // The tooltip tells the user the file does not exist.
        QVERIFY(button->toolTip().contains(u"文件不存在"_s));
        QVERIFY(grid->savePrograms(lupPath()));
        // Saving keeps the missing path in the list.
        QVERIFY(m_scratch->read(u"data/lup.dat"_s).contains(usb.toUtf8()));
    }
    // Mounted again: an ordinary entry.
    makeFiles({u"usb/"_s, u"usb/tool.exe"_s});
    auto page = loadPage({});
    QVERIFY(!page->tableWidget()->programAt(0).missing);
    // A missing one is still removable.
    QVERIFY(QFile::remove(usb));
    // Reassigning destroys the previous page before the new one loads.
    page = loadPage({});
    // A missing entry can still be deleted, and the deletion is saved.
    QVERIFY(page->tableWidget()->deleteProgram(0));
    QVERIFY(page->tableWidget()->savePrograms(lupPath()));
    QVERIFY(!m_scratch->read(u"data/lup.dat"_s).contains(usb.toUtf8()));
}

void TestPrograms::editorConfirmEnabled_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("both empty") << QString() << QString() << false;
    QTest::newRow("name only") << u"A"_s << QString() << false;
    QTest::newRow("path only") << QString() << u"/x"_s << false;
    QTest::newRow("both") << u"A"_s << u"/x"_s << true;
    // A name of blanks only counts as empty.
    QTest::newRow("name of blanks") << u"  "_s << u"/x"_s << false;
    // A path of blanks only counts as empty.
    QTest::newRow("path of blanks") << u"A"_s << u" "_s << false;
}

void TestPrograms::editorConfirmEnabled()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(bool, enabled);
    // Looks the button up by object name each time, so each dialog is checked on its own button.
    auto confirmOf = [](ProgramEditorDialog &d) { return d.findChild<QPushButton *>(u"confirm_"_s); };

    // Typed by the user.
    ProgramEditorDialog typed;
    // A fresh dialog starts with confirm disabled.
    QVERIFY(!confirmOf(typed)->isEnabled());
    typeInto(typed.findChild<QLineEdit *>(u"name_"_s), name);
    typeInto(typed.findChild<QLineEdit *>(u"url_"_s), path);
    QCOMPARE(confirmOf(typed)->isEnabled(), enabled);

    // Filled by the setters.
    ProgramEditorDialog set;
    // The setters must drive the button by the same rule as typing.
    set.setName(name);
    set.setPath(path);
    QCOMPARE(confirmOf(set)->isEnabled(), enabled);
    // The getters return the text as set, blanks included, without trimming.
    QCOMPARE(set.name(), name);
    QCOMPARE(set.path(), path);

    // Emptied again by typing.
    if (enabled) {
        auto *url = set.findChild<QLineEdit *>(u"url_"_s);
        url->selectAll();
        QTest::keyClick(url, Qt::Key_Delete);
        QVERIFY(!confirmOf(set)->isEnabled());
    }
}

void TestPrograms::editorBrowse_data()
{
    QTest::addColumn<QString>("typedName");
    // An empty chosen value means the file dialog was cancelled.
    QTest::addColumn<QString>("chosen"); // empty: cancelled
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");

    QTest::newRow("typed name kept") << u"我的工具"_s << u"tool.exe"_s << u"我的工具"_s << u"tool.exe"_s;
    QTest::newRow("empty name takes the file name") << QString() << u"tool.exe"_s << u"tool.exe"_s << u"tool.exe"_s;
    QTest::newRow("launcher entry gives its name")
        << QString() << u"calc.desktop"_s << u"计算器"_s << u"calc.desktop"_s;
    // On cancel the name typed so far and the preset path "old" stay unchanged.
    QTest::newRow("cancel changes nothing") << u"名"_s << QString() << u"名"_s << u"old"_s;
}

void TestPrograms::editorBrowse()
{
    QFETCH(QString, typedName);
    QFETCH(QString, chosen);
    QFETCH(QString, name);
    QFETCH(QString, path);
    makeFiles({u"tool.exe"_s});
    // The zh_CN name line comes before the plain one; the localised name is still the one
    // expected.
    writeDesktopEntry(scratchPath(u"calc.desktop"_s), "Type=Application\nName[zh_CN]=计算器\nName=Calc\nExec=c");
    const QString chosenPath = chosen.isEmpty() ? QString() : scratchPath(chosen);
    QString caption;
    // Stands in for the file dialog: it records the caption and returns the chosen path, or an
    // empty string for cancel.
    FileDialogs::setAnswererForTest([&](QWidget *, const QString &c, const QString &, const QString &, QString *) {
        caption = c;
        return chosenPath;
    });

    ProgramEditorDialog dialog;
    if (chosen.isEmpty())
        dialog.setPath(u"old"_s);
    typeInto(dialog.findChild<QLineEdit *>(u"name_"_s), typedName);
    QTest::mouseClick(dialog.findChild<QToolButton *>(u"browseProgram_"_s), Qt::LeftButton);
    QCOMPARE(caption, u"选择文件/程序"_s);
    QCOMPARE(dialog.name(), name);
    // Only the cancel row expects its path verbatim; the others expect the scratch path of the
    // chosen file.
    QCOMPARE(dialog.path(), chosen.isEmpty() ? path : scratchPath(path));
    // Every row ends with a non-empty path, so confirm is enabled exactly when the name is
    // non-empty.
    QCOMPARE(dialog.findChild<QPushButton *>(u"confirm_"_s)->isEnabled(), !name.isEmpty());
}

void TestPrograms::editorConfirm_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("accepted");
    // The first and last rows both use tool.exe; the test tells them apart only by their data tag.
    QTest::newRow("existing file") << u"tool.exe"_s << true;
    QTest::newRow("missing file") << u"gone.exe"_s << false;
    QTest::newRow("folder") << u"Folder"_s << true;
    // "?" is passed as given, as a relative path that does not exist.
    QTest::newRow("relative junk") << u"?"_s << false;
    QTest::newRow("relative path, even to a file in the working folder") << u"tool.exe"_s << false;
}

void TestPrograms::editorConfirm()
{
    QFETCH(QString, path);
    QFETCH(bool, accepted);
    makeFiles({u"tool.exe"_s, u"Folder/"_s});
    // The working folder is moved into the scratch folder so a relative tool.exe exists there. The
    // guard restores it even if a check ends the test early.
    const QString workingFolder = QDir::currentPath();
    QDir::setCurrent(scratchPath(QString()));
    const auto restore = qScopeGuard([&] { QDir::setCurrent(workingFolder); });
    // Marks the row whose tool.exe stays relative even though that file exists in the working
    // folder.
    const bool relative = QTest::currentDataTag() == QByteArray("relative path, even to a file in the working folder");
    ProgramEditorDialog dialog;
    dialog.setName(u"N"_s);
    // The "?" and relative rows pass their path unchanged; the others pass an absolute scratch
    // path.
    dialog.setPath(path == u"?"_s || relative ? path : scratchPath(path));
    // Shown so visibility after the click tells whether the dialog closed.
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton *>(u"confirm_"_s), Qt::LeftButton);
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    // An accepted dialog closes; a refused one stays open for correction.
    QCOMPARE(dialog.isVisible(), !accepted);
    // A refusal shows exactly one error message, given as "title|text".
    QCOMPARE(MyMessageBox::shownMessages(),
             accepted ? QStringList() : QStringList{u"错误|请指定一个有效的文件路径！"_s});
}

void TestPrograms::addThroughMenu()
{
    makeFiles({u"tool.exe"_s});
    auto page = loadPage({u"xcalc"_s});
    ProgramTableWidget *grid = page->tableWidget();
    bool sawDialog = false;
    // onAddProgram runs the dialog modally and blocks. A zero-delay timer fires inside that modal
    // loop and drives the dialog from within it.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<ProgramEditorDialog *>(QApplication::activeModalWidget());
        // Without a modal editor there is nothing to fill; sawDialog then stays false and the test
        // fails.
        if (!dialog)
            return;
        sawDialog = true;
        typeInto(dialog->findChild<QLineEdit *>(u"name_"_s), u"工具"_s);
        typeInto(dialog->findChild<QLineEdit *>(u"url_"_s), scratchPath(u"tool.exe"_s));
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"confirm_"_s), Qt::LeftButton);
    });
    grid->onAddProgram();
    QVERIFY(sawDialog);
    QCOMPARE(userNames(grid), QStringList{u"工具"_s});
    QCOMPARE(cellText(grid, 1), u"工具"_s);
    // Adding through the menu saves the list at once.
    QVERIFY(m_scratch->read(u"data/lup.dat"_s).contains("name=\"工具\""));

    // Cancelling adds nothing but still writes the list.
    QFile::remove(lupPath());
    // Cancelling uses the dialog's close_ button.
    QTimer::singleShot(0, this, [] {
        if (auto *dialog = QApplication::activeModalWidget())
            QTest::mouseClick(dialog->findChild<QToolButton *>(u"close_"_s), Qt::LeftButton);
    });
    grid->onAddProgram();
    QCOMPARE(grid->userPrograms().size(), 1);
    // Even a cancelled add writes the list again.
    QVERIFY(QFile::exists(lupPath()));
}

void TestPrograms::modifyThroughMenu()
{
    makeFiles({u"a.exe"_s, u"b.exe"_s});
    auto page = loadPage({u"xcalc"_s});
    ProgramTableWidget *grid = page->tableWidget();
    QVERIFY(grid->addProgram(u"A"_s, scratchPath(u"a.exe"_s)));
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    // Cell (0, 1) is index 1, where A sits after the one built-in.
    const QRect rect = grid->visualRect(grid->model()->index(0, 1));
    // The right-button release makes A's cell current and brings up the menu whose actions are
    // triggered directly below.
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, rect.center());
    auto *menu = grid->findChild<QMenu *>(u"programMenu"_s);
    QVERIFY(menu);
    // Closed at once; its actions stay usable and still act on the current cell.
    menu->close();

    QString prefilledName;
    QString prefilledPath;
    // Fires inside the modal editor's loop: it records what the dialog was prefilled with, then
    // changes and confirms.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<ProgramEditorDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        prefilledName = dialog->name();
        prefilledPath = dialog->path();
        dialog->setName(u"改名"_s);
        dialog->setPath(scratchPath(u"b.exe"_s));
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"confirm_"_s), Qt::LeftButton);
    });
    // The third action is Modify.
    menu->actions().at(2)->trigger();
    QCOMPARE(prefilledName, u"A"_s);
    QCOMPARE(prefilledPath, scratchPath(u"a.exe"_s));
    QCOMPARE(grid->programAt(1).name, u"改名"_s);
    QCOMPARE(grid->programAt(1).path, scratchPath(u"b.exe"_s));
    QVERIFY(m_scratch->read(u"data/lup.dat"_s).contains("b.exe"));

    // Delete through the same menu on the same cell.
    menu->actions().at(1)->trigger();
    QVERIFY(grid->userPrograms().isEmpty());
    QCOMPARE(grid->cellCount(), 1);
    // The deletion was saved at once, leaving no entries in the list.
    QVERIFY(!m_scratch->read(u"data/lup.dat"_s).contains("<p "));
}

void TestPrograms::clickOpensProgram()
{
    // The click is expected to open the file's URL, which the recorder collects in opened.
    UrlRecorder recorder{"file"};
    // A mixed-case name and extension, whose exact URL must be opened.
    makeFiles({u"Report.TXT"_s});
    auto page = loadPage({});
    QVERIFY(page->tableWidget()->addProgram(QString(), scratchPath(u"Report.TXT"_s)));
    cellButton(page->tableWidget(), 0)->click();
    // Exactly one open, for the file's own URL.
    QCOMPARE(recorder.opened, QList<QUrl>{QUrl::fromLocalFile(scratchPath(u"Report.TXT"_s))});
}

void TestPrograms::deleteAsksFirst_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("left");
    // Each row's tag is the answer given, matched against the confirmation's buttons.
    QTest::newRow("取消") << u"取消"_s << QStringList{u"a.exe"_s, u"b.exe"_s};
    QTest::newRow("删除") << u"删除"_s << QStringList{u"b.exe"_s};
}

void TestPrograms::deleteAsksFirst()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, left);
    makeFiles({u"a.exe"_s, u"b.exe"_s});
    auto page = loadPage({u"xcalc"_s});
    ProgramTableWidget *grid = page->tableWidget();
    QVERIFY(grid->addProgram(QString(), scratchPath(u"a.exe"_s)));
    QVERIFY(grid->addProgram(QString(), scratchPath(u"b.exe"_s)));
    // Saved first, so the restart below shows whether the answer also changed the saved list.
    QVERIFY(grid->savePrograms(lupPath()));
    MyMessageBox::setAutoAnswer(true, answer);
    // Cell (0, 1) is a.exe, right after the one built-in.
    grid->setCurrentCell(0, 1);
    grid->onDeleteProgram();
    // The question names the program, and is asked before any deletion.
    QCOMPARE(MyMessageBox::shownMessages(), QStringList{u"删除程序|确定从列表中删除“a.exe”吗？"_s});
    QCOMPARE(userNames(grid), left);
    // A fresh page reads the list back, so a deletion must have been saved and a cancel must have
    // saved nothing lost.
    auto restarted = loadPage({u"xcalc"_s});
    QCOMPARE(userNames(restarted->tableWidget()), left);
}

void TestPrograms::relativePathResolvedOnce_data()
{
    QTest::addColumn<bool>("besideExecutable");
    QTest::newRow("beside the executable") << true;
    // The working folder holds a file of that name: it must not be what a click runs.
    QTest::newRow("only in the working folder") << false;
}

void TestPrograms::relativePathResolvedOnce()
{
    QFETCH(bool, besideExecutable);
    // The process id keeps the name apart from other runs that use the same application folder.
    const QString name = u"qpa-relative-%1.txt"_s.arg(QCoreApplication::applicationPid());
    const QString beside = QCoreApplication::applicationDirPath() + u'/' + name;
    // Removes the file beside the executable however the test ends.
    const auto removeBeside = qScopeGuard([&beside] { QFile::remove(beside); });
    if (besideExecutable) {
        QFile file(beside);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // A file of the same name always exists in the scratch folder, which becomes the working
    // folder below.
    makeFiles({name});
    const QString oldFolder = QDir::currentPath();
    const auto restoreFolder = qScopeGuard([&oldFolder] { QDir::setCurrent(oldFolder); });
    // With the working folder here, a relative name would resolve to the scratch copy if the
    // working folder were used.
    QVERIFY(QDir::setCurrent(scratchPath(QString())));
    // The entry is stored with a bare relative name.
    m_scratch->write(u"data/lup.dat"_s,
                     "<root><program><p name=\"旧\" path=\"" + name.toUtf8() + "\"/></program></root>");

    UrlRecorder recorder{"file"};
    auto page = loadPage({});
    ProgramTableWidget *grid = page->tableWidget();
    QCOMPARE(grid->userPrograms().size(), 1);
    // Resolved against the executable's folder, not the working folder, in both rows.
    QCOMPARE(grid->userPrograms().first().path, beside);
    // Without the file beside the executable the entry is marked missing, even though the working
    // folder has one.
    QCOMPARE(grid->userPrograms().first().missing, !besideExecutable);
    // Stored absolute at once: a later start from another folder finds the same file.
    QVERIFY(m_scratch->read(u"data/lup.dat"_s).contains(beside.toUtf8()));
    cellButton(grid, 0)->click();
    // A missing entry opens nothing; the working-folder copy is never opened.
    QCOMPARE(recorder.opened, besideExecutable ? QList<QUrl>{QUrl::fromLocalFile(beside)} : QList<QUrl>());
    // openProgram refuses the bare relative name even though the working folder holds that file.
    QVERIFY(!openProgram(name));
}

void TestPrograms::pageTree()
{
    // A freshly built page with no data loaded; the checks cover its widget tree and settings
    // only.
    ProgramWidget page;
    QCOMPARE(page.objectName(), u"ProgramWidget"_s);
    QCOMPARE(page.size(), QSize(900, 470));
    QCOMPARE(page.windowTitle(), u"ProgramWidget"_s);
    auto *layout = page.findChild<QHBoxLayout *>(u"horizontalLayout"_s);
    QVERIFY(layout);
    QCOMPARE(layout->contentsMargins(), QMargins(9, 0, 9, 0));
    ProgramTableWidget *grid = page.findChild<ProgramTableWidget *>(u"tableWidget"_s);
    QCOMPARE(grid, page.tableWidget());
    // Eight columns, which every index calculation in these tests relies on.
    QCOMPARE(grid->columnCount(), 8);
    QVERIFY(grid->horizontalHeader()->isHidden());
    QVERIFY(grid->verticalHeader()->isHidden());
    QCOMPARE(grid->horizontalHeader()->defaultSectionSize(), 110);
    QCOMPARE(grid->verticalHeader()->defaultSectionSize(), 91);
    // Drop-only mode: the grid takes drops itself and hands files on, as
    // dropReachesWindowThroughGrid shows.
    QCOMPARE(grid->dragDropMode(), QAbstractItemView::DropOnly);
    QCOMPARE(grid->selectionMode(), QAbstractItemView::NoSelection);
    // A custom context menu policy, so the grid shows its own programMenu.
    QCOMPARE(grid->contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(grid->focusPolicy(), Qt::NoFocus);
    QVERIFY(!grid->showGrid());
    QCOMPARE(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void TestPrograms::builtInToolNamesFollowTheLanguage()
{
    // A file named calc for the user entry below, named like the built-in tool.
    makeFiles({u"calc"_s});
    auto page = loadPage({u"xcalc"_s});
    ProgramTableWidget *grid = page->tableWidget();
    // The user's own entry named like the tool stays as typed.
    QVERIFY(grid->addProgram(u"计算器"_s, scratchPath(u"calc"_s)));
    // Translations from this translator come back marked with «», so retranslated text is
    // recognisable.
    MarkingTranslator translator("SystemTools");
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Removed however the test ends, so later tests keep the untranslated names.
    const auto uninstall = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
    // Delivers the posted language-change events now, so the grid retranslates before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    // The built-in cell takes the translated, marked text.
    QCOMPARE(cellButton(grid, 0)->text(), u"«计算器»"_s);
    // The user's cell keeps its name as typed, even though it matches the built-in's text.
    QCOMPARE(cellButton(grid, 1)->text(), u"计算器"_s);
    // The stored user name is unchanged too, so a save would write it as typed.
    QCOMPARE(grid->userPrograms().first().name, u"计算器"_s);
}

QPA_TEST_MAIN(TestPrograms)
#include "tst_programs.moc"
