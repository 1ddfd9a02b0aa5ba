// Tests of the search box's result list in the main window: what it finds, the keys, opening as
// the pages do, the web search unchanged without a chosen row, focus, input methods, lists changing.
#include "DataFolders.h"
#include "FakeNetworkAccessManager.h"
#include "GlobalSettings.h"
#include "KeyNames.h"
#include "MainDialog.h"
#include "MarkingTranslator.h"
#include "MyMessageBox.h"
#include "QuickResultList.h"
#include "QuickSearch.h"
#include "ShellTray.h"
#include "TestMain.h"
#include "TestTools.h"
#include "UrlRecorder.h"
#include "UsageCounts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Prefix of the usage-report addresses the fake network counts; the tests add an action name, so
// "search" gives a count for the address ending in stat.aspx?action=search.
const QString kStat = testMakerSite() + u"stat.aspx?action="_s;

// Truncates the file, so each call replaces the whole content. A failed open records a test
// failure and returns from this helper only, not from the calling test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

// Each test gets its own MainDialog from init() and drops it in cleanup(), after init() has
// rewritten the program and website lists, so no row, usage count or open list carries over from
// one test to the next.
class TestQuickSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void findsByPinyin_data();
    void findsByPinyin();
    void enterOpensProgram();
    void enterOpensWebsiteAsItsPage();
    void enterWithoutRowSearchesWeb_data();
    void enterWithoutRowSearchesWeb();
    void keysMoveAndClose();
    void showFocusesSearchBox();
    void preeditSearches();
    void removedEntryOpensNothing();
    void usageRanksFirst();
    void findsLaunchers_data();
    void findsLaunchers();
    void ownEntryBeforeToolOfSameName_data();
    void ownEntryBeforeToolOfSameName();
    void toolNamesFollowTheLanguage();

private:
    // Waits until the window is exposed and the search box holds the focus, since activation and
    // focus arrive asynchronously.
    void showDialog();
    // Selects all first, so the new query replaces the old one rather than being appended to it.
    void type(const QString &text);
    // Empty while the result list is hidden, so a hidden list and a list with no rows read the
    // same.
    QStringList rowTexts() const;
    QLineEdit *edit() const { return QpaTest::child<QLineEdit>(m_dialog.get(), u"searchLineEdit_"_s); }
    QuickResultList *list() const { return QpaTest::child<QuickResultList>(m_dialog.get(), u"quickResultList"_s); }

    // Holds the program, its marker, and the tools and share folders for the whole test case.
    QTemporaryDir m_bin;
    QString m_program;
    // Created by the program when it runs; a test knows the program was started only by this file
    // existing.
    QString m_marker;
    // Set anew in each init(); requestCount() tells how often a given address was asked for.
    FakeNetworkAccessManager *m_net = nullptr;
    std::unique_ptr<MainDialog> m_dialog;
    // The tests read opened for the addresses the dialog asked to open; init() clears it.
    UrlRecorder m_urls{"http", "https", "file", "ftp", "javascript"};
};

// Runs once, before any test, so PATH and XDG_DATA_DIRS stay pointed at the empty temporary
// folders for every test.
void TestQuickSearch::initTestCase()
{
    KeyNames::init();
    ShellTray::setProbe([] { return true; });
    // A program that leaves a mark when started, named 记事本 in the user's list.
    m_program = m_bin.filePath(u"notepad.sh"_s);
    m_marker = m_bin.filePath(u"started"_s);
    // Without a command from the PATH: the tests' PATH holds only their own tools.
    writeFile(m_program, "#!/bin/sh\n: > '" + m_marker.toUtf8() + "'\n");
    // Without the owner's execute bit the script could not be started, and every test waiting for
    // the marker would fail.
    QFile::setPermissions(m_program, QFile::permissions(m_program) | QFile::ExeOwner);
    // The built-in tools and launchers come from these alone, never from what this machine has.
    QDir().mkpath(m_bin.filePath(u"tools"_s));
    QDir().mkpath(m_bin.filePath(u"share"_s));
    // PATH is replaced, not extended, so a built-in tool shows up only when a test writes it into
    // tools.
    qputenv("PATH", m_bin.filePath(u"tools"_s).toLocal8Bit());
    qputenv("XDG_DATA_DIRS", m_bin.filePath(u"share"_s).toLocal8Bit());
}

// The data files are written before MainDialog is created, so the new dialog can only see this
// test's entries.
void TestQuickSearch::init()
{
    GlobalSettings::instance()->resetForTest();
    MyMessageBox::setAutoAnswer(true, u"暂时不用"_s);
    m_net = installFakeNetwork();
    m_urls.opened.clear();
    QFile::remove(m_marker);
    // Two programs: 记事本 starts the marker script, and 重要文档 points at the temporary folder itself.
    writeFile(DataFolders::dataFilePath(u"lup.dat"_s),
              "<root><program><p name=\"记事本\" path=\"" + m_program.toUtf8()
                  + "\"/>"
                    "<p name=\"重要文档\" path=\""
                  + m_bin.path().toUtf8() + "\"/></program></root>");
    // 计算器 is also the name the built-in calculator tool shows, which ownEntryBeforeToolOfSameName
    // relies on.
    writeFile(DataFolders::dataFilePath(u"luw.dat"_s),
              "<root><website><ws text=\"百度\" url=\"https://www.baidu.com/\" color=\"0\"/>"
              "<ws text=\"本地文件\" url=\"file:///etc/hostname\" color=\"0\"/>"
              "<ws text=\"计算器\" url=\"https://calc.example/\" color=\"0\"/></website></root>");
    m_dialog = std::make_unique<MainDialog>();
    // The start-up requests end first: at most two reports are under way at a time.
    for (int i = 0; i < 3; ++i) {
        // processEvents called directly leaves deleteLater objects in place; the explicit
        // DeferredDelete delivery deletes finished replies. Three rounds let the start-up requests
        // finish before a test counts reports.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    m_dialog->ensureWindowBuilt();
    // No launcher entries of this machine among the results.
    QpaTest::child<QuickSearch>(m_dialog.get(), u"quickSearch"_s)->sources()->setApplicationDirs({});
}

void TestQuickSearch::cleanup()
{
    // Destroying the dialog here makes the next init() build one from the freshly written files.
    m_dialog.reset();
}

void TestQuickSearch::showDialog()
{
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    m_dialog->activateWindow();
    QTRY_VERIFY(edit()->hasFocus());
}

void TestQuickSearch::type(const QString &text)
{
    edit()->selectAll();
    // Key clicks carry Latin-1 only; Chinese comes from the input method.
    for (const QChar c : text) {
        // Characters below 0x80 go through as key presses. Every other character is committed on
        // its own, so "天气" sends two commit events.
        if (c.unicode() < 0x80) {
            QTest::keyClick(edit(), c.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(c);
            QCoreApplication::sendEvent(edit(), &commit);
        }
    }
}

QStringList TestQuickSearch::rowTexts() const
{
    QStringList texts;
    if (!list()->isVisible())
        return texts;
    for (int i = 0; i < list()->rowCount(); ++i)
        texts << list()->row(i).text;
    return texts;
}

// "polyphone" needs 重 read as chong, not zhong. "by address" finds 百度 through baidu in its URL,
// not its name.
void TestQuickSearch::findsByPinyin_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("first");
    QTest::newRow("initials") << u"jsb"_s << u"记事本"_s;
    QTest::newRow("full pinyin") << u"jishiben"_s << u"记事本"_s;
    QTest::newRow("polyphone") << u"chongyao"_s << u"重要文档"_s;
    QTest::newRow("personal website") << u"bd"_s << u"百度"_s;
    QTest::newRow("by address") << u"baidu"_s << u"百度"_s;
    QTest::newRow("Chinese") << u"事本"_s << u"记事本"_s;
}

void TestQuickSearch::findsByPinyin()
{
    QFETCH(QString, query);
    QFETCH(QString, first);
    showDialog();
    type(query);
    const QStringList rows = rowTexts();
    // At least one local hit plus the web-search row, which always comes last and carries the
    // query.
    QVERIFY2(rows.size() >= 2, qPrintable(rows.join(u'|')));
    QCOMPARE(rows.first(), first);
    QCOMPARE(rows.last(), u"在百度中搜索 “%1”"_s.arg(query));
    // Local rows are capped at kMaxLocalRows, and one web-search row is added.
    QVERIFY(rows.size() <= QuickSearch::kMaxLocalRows + 1);
    // The first hit is preselected, so Enter opens it without any arrow key.
    QCOMPARE(list()->currentRow(), 0);
}

void TestQuickSearch::enterOpensProgram()
{
    showDialog();
    type(u"jsb"_s);
    QTest::keyClick(edit(), Qt::Key_Return);
    // The program starts asynchronously, so the marker is polled for.
    QTRY_VERIFY(QFile::exists(m_marker));
    QVERIFY(m_urls.opened.isEmpty());
    QCOMPARE(m_net->requestCount(kStat + u"search"_s), 0);
    QVERIFY(!list()->isVisible());
    // Usage is counted under "program:" plus the program's path, once per start.
    QCOMPARE(UsageCounts::instance()->usage(u"program:"_s + m_program).count, 1);
}

void TestQuickSearch::enterOpensWebsiteAsItsPage()
{
    showDialog();
    type(u"bd"_s);
    QTest::keyClick(edit(), Qt::Key_Return);
    QCOMPARE(m_urls.opened, QList<QUrl>{QUrl(u"https://www.baidu.com/"_s)});
    // A site of the user's own list is reported without its name.
    QCOMPARE(m_net->requestCount(kStat + u"wb_personal"_s), 1);
    // Neither the percent-encoded nor the raw form of the site's name may appear in any report.
    QCOMPARE(m_net->requestCount(kStat + u"wb_%E7%99%BE%E5%BA%A6"_s) + m_net->requestCount(kStat + u"wb_百度"_s), 0);
    QCOMPARE(m_net->requestCount(kStat + u"search"_s), 0);

    // The user's own list may open local files, as a click on the page would.
    type(u"bendi"_s);
    // "bendi" is the pinyin of 本地, the start of 本地文件, whose address is a file: URL.
    QTest::keyClick(edit(), Qt::Key_Return);
    QCOMPARE(m_urls.opened.size(), 2);
    QCOMPARE(m_urls.opened.last(), QUrl(u"file:///etc/hostname"_s));
}

void TestQuickSearch::enterWithoutRowSearchesWeb_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("ups");
    QTest::addColumn<int>("downs");
    // One Up from row 0 leaves no row chosen. Nine Downs always reach the web-search row, because
    // Down stops at the last row.
    QTest::newRow("nothing found") << u"zzqqxx"_s << 0 << 0;
    QTest::newRow("highlight taken away") << u"jsb"_s << 1 << 0;
    QTest::newRow("web search row chosen") << u"jsb"_s << 0 << 9;
}

void TestQuickSearch::enterWithoutRowSearchesWeb()
{
    QFETCH(QString, query);
    QFETCH(int, ups);
    QFETCH(int, downs);
    showDialog();
    type(query);
    for (int i = 0; i < ups; ++i)
        QTest::keyClick(edit(), Qt::Key_Up);
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(edit(), Qt::Key_Down);
    QTest::keyClick(edit(), Qt::Key_Return);
    // Both cases open the Baidu search for the raw query and send one search report, and the
    // program does not start.
    QCOMPARE(m_urls.opened, QList<QUrl>{QUrl(u"https://www.baidu.com/s?wd="_s + query)});
    QCOMPARE(m_net->requestCount(kStat + u"search"_s), 1);
    QVERIFY(!QFile::exists(m_marker));
}

void TestQuickSearch::keysMoveAndClose()
{
    showDialog();
    type(u"j"_s);
    QVERIFY(list()->isVisible());
    const int rows = list()->rowCount();
    QCOMPARE(list()->currentRow(), 0);
    QTest::keyClick(edit(), Qt::Key_Down);
    QCOMPARE(list()->currentRow(), 1);
    // rows + 3 presses go past the end; the current row stays at rows - 1 and never wraps to the
    // top.
    for (int i = 0; i < rows + 3; ++i)
        QTest::keyClick(edit(), Qt::Key_Down);
    QCOMPARE(list()->currentRow(), rows - 1);
    // The first Esc closes the list, the second the window, as before.
    QTest::keyClick(edit(), Qt::Key_Escape);
    QVERIFY(!list()->isVisible());
    QVERIFY(m_dialog->isVisible());
    QTest::keyClick(edit(), Qt::Key_Escape);
    QVERIFY(!m_dialog->isVisible());
    // Closing the window keeps the query in the box.
    QCOMPARE(edit()->text(), u"j"_s);
}

void TestQuickSearch::showFocusesSearchBox()
{
    showDialog();
    type(u"天气"_s);
    // Focus is moved away from the search box before hiding, so the check below shows that showing
    // the window brings the focus back.
    QpaTest::child<QPushButton>(m_dialog.get(), u"btnCalendar"_s)->setFocus();
    m_dialog->hide();
    m_dialog->toggleVisibility();
    QTRY_COMPARE(m_dialog->focusWidget(), edit());
    // The previous query comes back selected, which is why the next key presses replace it.
    QCOMPARE(edit()->selectedText(), u"天气"_s);
    // Typing replaces the last search at once.
    QTest::keyClicks(edit(), u"bd"_s);
    QCOMPARE(edit()->text(), u"bd"_s);
}

void TestQuickSearch::preeditSearches()
{
    showDialog();
    // A preedit string with no commit already searches, so pinyin being composed shows matches.
    QInputMethodEvent preedit(u"jsb"_s, {});
    QCoreApplication::sendEvent(edit(), &preedit);
    QTRY_VERIFY(list()->isVisible());
    QCOMPARE(rowTexts().first(), u"记事本"_s);
    // While composing, Enter belongs to the input method.
    QTest::keyClick(edit(), Qt::Key_Down);
    // Down is sent while the preedit is pending, and the current row does not move.
    QCOMPARE(list()->currentRow(), 0);
    QInputMethodEvent commit;
    commit.setCommitString(u"记事"_s);
    QCoreApplication::sendEvent(edit(), &commit);
    QCOMPARE(edit()->text(), u"记事"_s);
    // Committing Chinese keeps the same best hit, because 记事 is part of 记事本.
    QCOMPARE(rowTexts().first(), u"记事本"_s);
}

void TestQuickSearch::removedEntryOpensNothing()
{
    showDialog();
    type(u"jsb"_s);
    QCOMPARE(rowTexts().first(), u"记事本"_s);
    // The program page removes it while the list is open.
    const QString lup = DataFolders::dataFilePath(u"lup.dat"_s);
    writeFile(lup, "<root><program></program></root>");
    QFile file(lup);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The modification time is moved 5 s ahead, so the rewritten list differs in time from the one
    // written in init() even when both writes fall within the same second.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    file.close();
    QTest::keyClick(edit(), Qt::Key_Return);
    QVERIFY(!QFile::exists(m_marker));
    // Enter on the stale row starts nothing and opens nothing.
    QVERIFY(m_urls.opened.isEmpty());
    type(u"jsb"_s);
    QVERIFY(!rowTexts().contains(u"记事本"_s));
}

void TestQuickSearch::usageRanksFirst()
{
    writeFile(DataFolders::dataFilePath(u"luw.dat"_s),
              "<root><website><ws text=\"Zeta地图\" url=\"https://map.example.com/\" color=\"0\"/>"
              "<ws text=\"Zeta网盘\" url=\"https://pan.example.com/\" color=\"0\"/></website></root>");
    showDialog();
    type(u"zeta"_s);
    // Before any use, both sites rank in their list order.
    QCOMPARE(rowTexts().mid(0, 2), (QStringList{u"Zeta地图"_s, u"Zeta网盘"_s}));
    QTest::keyClick(edit(), Qt::Key_Down);
    QTest::keyClick(edit(), Qt::Key_Return);
    QCOMPARE(m_urls.opened.last(), QUrl(u"https://pan.example.com/"_s));
    type(u"zeta"_s);
    // One opening of Zeta网盘 is enough to lift it above Zeta地图.
    QCOMPARE(rowTexts().mid(0, 2), (QStringList{u"Zeta网盘"_s, u"Zeta地图"_s}));
}

void TestQuickSearch::findsLaunchers_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("first");
    // The thunar entry has a zh_CN name, a generic name and zh_CN keywords; zyglq is the initials
    // of the keyword 资源管理器.
    QTest::newRow("Chinese name by initials") << u"wjgl"_s << u"文件管理"_s;
    QTest::newRow("untranslated name") << u"thunar"_s << u"文件管理"_s;
    QTest::newRow("generic name") << u"file manager"_s << u"文件管理"_s;
    QTest::newRow("Chinese keyword") << u"zyglq"_s << u"文件管理"_s;
    // NoDisplay=true and Type=Link both keep an entry out of the results, so no first row is
    // expected.
    QTest::newRow("hidden launcher") << u"secret"_s << QString();
    QTest::newRow("not an application") << u"weblink"_s << QString();
}

void TestQuickSearch::findsLaunchers()
{
    QFETCH(QString, query);
    QFETCH(QString, first);
    QTemporaryDir apps;
    writeFile(apps.filePath(u"thunar.desktop"_s),
              "[Desktop Entry]\nType=Application\nName=Thunar\nName[zh_CN]=文件管理\n"
              "GenericName=File Manager\nKeywords=folder;\nKeywords[zh_CN]=资源管理器;文件夹;\nExec=thunar %U\n");
    writeFile(apps.filePath(u"secret.desktop"_s),
              "[Desktop Entry]\nType=Application\nName=Secret\nNoDisplay=true\nExec=secret\n");
    writeFile(apps.filePath(u"link.desktop"_s), "[Desktop Entry]\nType=Link\nName=Weblink\nURL=https://example.com/\n");
    // Replaces the empty folder list init() set, so only these three entries are read.
    QpaTest::child<QuickSearch>(m_dialog.get(), u"quickSearch"_s)->sources()->setApplicationDirs({apps.path()});
    showDialog();
    type(query);
    const QStringList rows = rowTexts();
    // A single row is only the web-search row, so it counts as no hit and compares with the empty
    // string.
    QCOMPARE(rows.size() > 1 ? rows.first() : QString(), first);
    if (!first.isEmpty())
        QCOMPARE(list()->row(0).kind, u"应用程序"_s);
}

void TestQuickSearch::ownEntryBeforeToolOfSameName_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("tool"); // a built-in tool's program, named as one of the user's own
    QTest::addColumn<QString>("kind");
    QTest::newRow("program") << u"jsb"_s << u"xedit"_s << u"常用软件"_s;
    QTest::newRow("site") << u"jsq"_s << u"xcalc"_s << u"我的网址"_s;
}

void TestQuickSearch::ownEntryBeforeToolOfSameName()
{
    QFETCH(QString, query);
    QFETCH(QString, tool);
    QFETCH(QString, kind);
    // Written into the folder PATH points at, which makes it a built-in tool for this test only.
    const QString toolPath = m_bin.filePath(u"tools/"_s + tool);
    writeFile(toolPath, "#!/bin/sh\n");
    QFile::setPermissions(toolPath, QFile::permissions(toolPath) | QFile::ExeOwner);
    // The guard deletes the tool even when a check fails and returns early, so later tests never
    // find it.
    const auto removeTool = qScopeGuard([&toolPath] { QFile::remove(toolPath); });
    showDialog();
    type(query);
    // Expects three rows: the user's entry, the tool of the same name, and the web-search row.
    QVERIFY(list()->rowCount() >= 3);
    // Both are there, the user's own first.
    QCOMPARE(list()->row(0).text, list()->row(1).text);
    QCOMPARE(list()->row(0).kind, kind);
    QCOMPARE(list()->row(1).kind, u"系统工具"_s);
    // Only the program case presses Enter; the marker proves that row 0 is the user's script, not
    // the tool.
    if (kind == u"常用软件"_s) {
        QTest::keyClick(edit(), Qt::Key_Return);
        QTRY_VERIFY(QFile::exists(m_marker));
    }
}

// A change of language while the program runs renames the built-in tools the list already read.
void TestQuickSearch::toolNamesFollowTheLanguage()
{
    const QString toolPath = m_bin.filePath(u"tools/xcalc"_s);
    writeFile(toolPath, "#!/bin/sh\n");
    QFile::setPermissions(toolPath, QFile::permissions(toolPath) | QFile::ExeOwner);
    const auto removeTool = qScopeGuard([&toolPath] { QFile::remove(toolPath); });
    // Keeps only the rows of built-in tools, so the user's 计算器 site does not count.
    const auto toolRows = [this] {
        QStringList names;
        for (int i = 0; i < list()->rowCount(); ++i) {
            if (list()->row(i).kind == u"系统工具"_s)
                names.append(list()->row(i).text);
        }
        return names;
    };
    showDialog();
    type(u"jsq"_s);
    QCOMPARE(toolRows(), QStringList{u"计算器"_s});
    MarkingTranslator tools("SystemTools");
    MarkingTranslator::switchTo(&tools, true);
    const auto back = qScopeGuard([&tools] { MarkingTranslator::switchTo(&tools, false); });
    // Escape closes the list before the query is typed again, so the tool rows are listed under
    // the new translator.
    QTest::keyClick(edit(), Qt::Key_Escape);
    type(u"jsq"_s);
    QCOMPARE(toolRows(), QStringList{MarkingTranslator::marked(u"计算器"_s)});
}

QPA_TEST_MAIN(TestQuickSearch)

#include "tst_quicksearch.moc"
