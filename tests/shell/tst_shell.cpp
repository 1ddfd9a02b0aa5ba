// Tests of the main window shell: form, page switching, tray, menus, search, version check, quit path.
#include "CalendarWidget.h"
#include "ClassifiedWebsiteWidget.h"
#include "DataBackup.h"
#include "DataFolders.h"
#include "Endpoints.h"
#include "FakeNetworkAccessManager.h"
#include "FileDialogs.h"
#include "GlobalSettings.h"
#include "KeyNames.h"
#include "MainDialog.h"
#include "MarkingTranslator.h"
#include "MiniMainDialog.h"
#include "MyMessageBox.h"
#include "Network.h"
#include "ReleaseCheck.h"
#include "ScheduleMgr.h"
#include "ShellTray.h"
#include "TestMain.h"
#include "TestTools.h"
#include "UrlRecorder.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
// Base address from testMakerSite(), computed once when the program starts. Every expected request
// URL below is this string with a path appended, so it has to match the site that init() installs
// through qpaUseTestMakerSite().
const QString kSite = testMakerSite();
// The release file the version check fetches. Its body is a version, one space, then a download
// address, as in init() and the rows of versionCheck_data.
const QString kRelease = kSite + u"newrelease.html"_s;
// Prefix of the statistics reports. The action name is appended with no separator, so the start-up
// report is kStat + "login" and a search is kStat + "search".
const QString kStat = kSite + u"stat.aspx?action="_s;
// Messages are compared as MyMessageBox::shownMessages() records them: a title and a text joined
// by '|'. The same form is used by the startsWith checks further down.
const QString kLatest = u"系统消息|您正在使用最新版本"_s;
// The download address that every release reply built in this file carries after its space. kOffer
// embeds it, so an offer can be compared in full.
const QString kDownload = kSite + u"download/setup.exe"_s;
// The offer names where the download comes from.
const QString kOffer = u"系统消息|检测到新版本，是否立即更新？\n下载地址："_s + kDownload;
// Expected when a newer version names an address that fails the address check (see
// downloadAddress). Only an asked check shows it.
const QString kUntrusted = u"系统消息|检测到新版本，但其下载地址不是官方网站的安全地址，已忽略"_s;
// Expected when an asked check gets no usable answer: refused, timed out, no space, or an
// oversized body.
const QString kUnreachable = u"系统消息|无法连接到更新服务器，请检查网络后再试"_s;

// Deferred deletes are not run by processEvents(); this lets replies finish and go away.
void settle()
{
    // Three rounds, not one. A reply that finishes in one round can post its own deleteLater, and
    // only a later round runs it.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
} // namespace

// Each slot runs on the fresh state that init() sets up: reset settings, a new fake network and an
// empty URL log. It builds its own MainDialog into m_dialog, and cleanup() destroys it and drains
// deletions before the next slot. A slot ending in _data feeds rows to the slot of the same name
// without that suffix.
class TestShell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formTree();
    void pageButtons_data();
    void pageButtons();
    void pageButtonFiveClicks_data();
    void pageButtonFiveClicks();
    void currentPageButtonStaysChecked();
    void menuEntryShowsWindow_data();
    void menuEntryShowsWindow();
    void startupRequests();
    void pagesBuiltOnFirstVisit_data();
    void hiddenWindowGivesBackPages_data();
    void hiddenWindowGivesBackPages();
    void pagesKeptWhileOtherWindowsShow_data();
    void pagesKeptWhileOtherWindowsShow();
    void pagesBuiltOnFirstVisit();
    void remoteWebsitesBeforeFirstShow();
    void schedulesSavedBeforeCalendarPage();
    void backupWipeRestore();
    void restoreWaitsForEditor();
    void trayActivation_data();
    void trayActivation();
    void trayMenuEntries();
    void mainMenuEntries_data();
    void mainMenuEntries();
    void titleStripDrags_data();
    void titleStripDrags();
    void search_data();
    void search();
    void returnSearchesOnlyInSearchBox_data();
    void returnSearchesOnlyInSearchBox();
    void officialWebsite();
    void versionCheck_data();
    void versionCheck();
    void versionCheckServerDown_data();
    void versionCheckServerDown();
    void versionCheckWithoutSender();
    void versionCheckWithoutMakerSite();
    void downloadAddress_data();
    void downloadAddress();
    void closeHidesWhenAsked();
    void startWithAndWithoutTray_data();
    void startWithAndWithoutTray();
    void presentShowsOnTop_data();
    void presentShowsOnTop();
    void quitPath_data();
    void quitPath();
    void firstRunSavesSettings();
    void floatingWindowActionText();
    void floatingWindowClosedByWindowManager();
    void floatingWindowKeepsItsPlace_data();
    void floatingWindowKeepsItsPlace();
    void firstVisitOnly_data();
    void firstVisitOnly();
    void dragRouting_data();
    void dragRouting();
    void languageChange();
    void screenshots();

private:
    // The main window as the program makes it, with its widgets built (as its first showing would).
    std::unique_ptr<MainDialog> makeDialog(bool built = true);
    // Looks up a child by object name under the current m_dialog, so it is only meaningful after a
    // test has assigned m_dialog. With makeDialog(false), the window's widgets are not there until
    // the window is built.
    template<typename T> T *child(const QString &name) const { return QpaTest::child<T>(m_dialog.get(), name); }

    // Set anew by installFakeNetwork() in each init(). Tests program canned replies, errors or
    // held requests on it and count the requests it records.
    FakeNetworkAccessManager *m_net = nullptr;
    // Owned here so that cleanup() can destroy the window before settle() runs its deferred
    // deletes.
    std::unique_ptr<MainDialog> m_dialog;
    // Built with these schemes. m_urls.opened lists the addresses the program asked to open, which
    // lets search, the official-site entry and update offers be checked. init() empties it.
    UrlRecorder m_urls{"http", "https", "file", "ftp", "javascript", "smb", "mailto"};
};

void TestShell::initTestCase()
{
    // Every message box answers itself with the decline button, so an update offer made while a
    // slot is still setting up opens nothing.
    MyMessageBox::setAutoAnswer(true, u"暂时不用"_s);
    KeyNames::init();
}

void TestShell::init()
{
    // Settings go back to their defaults and the saved file is deleted, so each slot starts as a
    // first run with nothing written earlier.
    GlobalSettings::instance()->resetForTest();
    QFile::remove(DataFolders::settingsFilePath());
    // Installed before any MainDialog exists, because the dialog sends its start-up requests while
    // it is being constructed.
    m_net = installFakeNetwork();
    m_net->setReply(kRelease, "2.0.0.2 " + kDownload.toUtf8());
    // Set again here and the recorded messages cleared, because a slot that changes the answer and
    // then fails returns before its own reset line runs.
    MyMessageBox::setAutoAnswer(true, u"暂时不用"_s);
    MyMessageBox::shownMessages().clear();
    m_urls.opened.clear();
    // Offscreen has no tray; most tests play a desktop with one.
    ShellTray::setProbe([] { return true; });
    // Points the program at kSite. This also undoes setMakerSiteForTest(QString()) from a slot
    // that ran earlier.
    qpaUseTestMakerSite();
}

void TestShell::cleanup()
{
    // The window goes first. settle() then finishes its replies and deferred deletes before the
    // next init() replaces the fake network.
    m_dialog.reset();
    settle();
}

std::unique_ptr<MainDialog> TestShell::makeDialog(bool built)
{
    auto dialog = std::make_unique<MainDialog>();
    // Lets the start-up requests complete and their replies be handled. versionCheck compares the
    // start-up messages right after this returns.
    settle();
    if (built)
        dialog->ensureWindowBuilt();
    return dialog;
}

void TestShell::formTree()
{
    m_dialog = makeDialog();
    QCOMPARE(m_dialog->objectName(), u"MainDialog"_s);
    // Minimum and maximum are the same, so the window cannot be resized. Being frameless, it is
    // moved through the title strip instead (see titleStripDrags).
    QCOMPARE(m_dialog->minimumSize(), QSize(900, 600));
    QCOMPARE(m_dialog->maximumSize(), QSize(900, 600));
    QVERIFY(m_dialog->acceptDrops());
    QCOMPARE(m_dialog->windowTitle(), u"Quorvik电脑助手"_s);
    QVERIFY(m_dialog->windowFlags() & Qt::FramelessWindowHint);

    QCOMPARE(child<QWidget>(u"titleWidget_"_s)->maximumHeight(), 80);
    QCOMPARE(child<QWidget>(u"funcBtnWidget_"_s)->maximumHeight(), 50);
    auto *stack = child<QStackedWidget>(u"stackedWidget"_s);
    // 900x470 is what remains below the 80-pixel title strip and the 50-pixel button row: 80 + 50
    // + 470 = 600, the fixed window height.
    QCOMPARE(stack->maximumSize(), QSize(900, 470));
    // Five slots, one per page button, with the first page current after building.
    QCOMPARE(stack->count(), 5);
    QCOMPARE(stack->currentIndex(), 0);

    auto *search = child<QLineEdit>(u"searchLineEdit_"_s);
    QCOMPARE(search->placeholderText(), u"输入文字搜索"_s);
    QCOMPARE(search->minimumWidth(), 180);
    auto *searchButton = child<QPushButton>(u"searchButton_"_s);
    QCOMPARE(searchButton->toolTip(), u"百度一下"_s);
    QCOMPARE(searchButton->size(), QSize(18, 27));

    // Each row gives the object name, the exact tooltip (empty for the menu entry) and the side of
    // the square icon. All four buttons share the 38x39 size and auto-raise.
    const struct
    {
        const char *name;
        const char *tip;
        int icon;
    } titleButtons[] = {{"btnScreenCut_", "屏幕截图", 16},
                        {"mainMenuEntry_", "", 18},
                        {"minimize_", "最小化", 16},
                        {"close_", "关闭", 12}};
    for (const auto &b : titleButtons) {
        auto *button = child<QToolButton>(QString::fromLatin1(b.name));
        QVERIFY(button);
        QCOMPARE(button->size(), QSize(38, 39));
        // fromUtf8 is needed because the table holds UTF-8 char literals and the tooltips are
        // Chinese.
        QCOMPARE(button->toolTip(), QString::fromUtf8(b.tip));
        QCOMPARE(button->iconSize(), QSize(b.icon, b.icon));
        QVERIFY(button->autoRaise());
    }

    // The expected texts include their two leading spaces. The comparison is exact, so the spaces
    // must stay.
    const struct
    {
        const char *name;
        const char *text;
    } pageButtons[] = {{"btnWebsite", "  网址导航"},
                       {"btnProgram", "  常用软件"},
                       {"btnCalendar", "  日程日历"},
                       {"btnWeather", "  天气预报"},
                       {"btnPromotion", "  好软推荐"}};
    for (const auto &b : pageButtons) {
        auto *button = child<QPushButton>(QString::fromLatin1(b.name));
        QVERIFY(button);
        QCOMPARE(button->text(), QString::fromUtf8(b.text));
        QVERIFY(button->isCheckable());
        QCOMPARE(button->iconSize(), QSize(33, 32));
        QCOMPARE(button->font().family(), u"微软雅黑"_s);
        QCOMPARE(button->font().pointSize(), 14);
    }
    // These plain labels only need to exist under these names.
    for (const char *label : {"label", "label_2", "label_3", "label_4"})
        QVERIFY(child<QLabel>(QString::fromLatin1(label)));
}

void TestShell::pageButtons_data()
{
    // index is the stack slot each button selects, in the same order as the buttons in the row.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("index");
    QTest::newRow("website") << u"btnWebsite"_s << 0;
    QTest::newRow("program") << u"btnProgram"_s << 1;
    QTest::newRow("calendar") << u"btnCalendar"_s << 2;
    QTest::newRow("weather") << u"btnWeather"_s << 3;
    QTest::newRow("promotion") << u"btnPromotion"_s << 4;
}

void TestShell::pageButtons()
{
    QFETCH(QString, button);
    QFETCH(int, index);
    m_dialog = makeDialog();
    // Start from another page so every row really switches.
    QTest::mouseClick(child<QPushButton>(index == 2 ? u"btnWeather"_s : u"btnCalendar"_s), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);

    QCOMPARE(child<QStackedWidget>(u"stackedWidget"_s)->currentIndex(), index);
    // The dialog reports the clicked button as selected, and the loop below checks that it is the
    // only checked button of the five.
    QCOMPARE(m_dialog->selectedPageButton(), child<QPushButton>(button));
    const QList<QPushButton *> all = m_dialog->findChild<QWidget *>(u"funcBtnWidget_"_s)->findChildren<QPushButton *>();
    QCOMPARE(all.size(), 5);
    for (QPushButton *b : all)
        QCOMPARE(b->isChecked(), b->objectName() == button);
}

void TestShell::pageButtonFiveClicks_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("action");
    // The statistics action for each button, appended to kStat. The website page reports "wb".
    QTest::newRow("website") << u"btnWebsite"_s << u"wb"_s;
    QTest::newRow("program") << u"btnProgram"_s << u"program"_s;
    QTest::newRow("calendar") << u"btnCalendar"_s << u"calendar"_s;
    QTest::newRow("weather") << u"btnWeather"_s << u"weather"_s;
    QTest::newRow("promotion") << u"btnPromotion"_s << u"promotion"_s;
}

void TestShell::pageButtonFiveClicks()
{
    QFETCH(QString, button);
    QFETCH(QString, action);
    m_dialog = makeDialog();
    // Start-up requests are cleared so that only the clicks are counted.
    m_net->clearRequests();
    // Five clicks on the same button, including repeats on the page already shown: each one sends
    // its own report.
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
    // Reports leave two at a time.
    QTRY_COMPARE(m_net->requestCount(kStat), 5);
    // Counting only exact matches with this page's action proves all five reports name it. The
    // unchanged total below shows no other report was sent.
    const QString exact = kStat + action;
    int n = 0;
    for (const QUrl &url : m_net->requests())
        n += url.toString() == exact;
    QCOMPARE(n, 5);
    QCOMPARE(m_net->requestCount(kStat), 5);
}

void TestShell::currentPageButtonStaysChecked()
{
    m_dialog = makeDialog();
    auto *website = child<QPushButton>(u"btnWebsite"_s);
    QVERIFY(website->isChecked());
    // A click on a checked checkable button would uncheck it; the page slot checks it again.
    QTest::mouseClick(website, Qt::LeftButton);
    // The button stays checked after the click and the page does not change.
    QVERIFY(website->isChecked());
    QCOMPARE(child<QStackedWidget>(u"stackedWidget"_s)->currentIndex(), 0);
    // The dialog was never shown. Clicking a page button does not change that.
    QVERIFY(!m_dialog->isVisible());
}

void TestShell::menuEntryShowsWindow_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("index");
    // The show-page actions that the tray menu holds, each paired with the stack slot it opens.
    QTest::newRow("website") << u"actionShowWebsite_"_s << 0;
    QTest::newRow("program") << u"actionShowProgram_"_s << 1;
    QTest::newRow("calendar") << u"actionShowCalendar_"_s << 2;
    QTest::newRow("weather") << u"actionShowWeather_"_s << 3;
    QTest::newRow("promotion") << u"actionShowPromotion_"_s << 4;
}

void TestShell::menuEntryShowsWindow()
{
    QFETCH(QString, action);
    QFETCH(int, index);
    m_dialog = makeDialog();
    QVERIFY(!m_dialog->isVisible());
    // Triggering an action both shows the hidden window and switches to that action's page.
    child<QAction>(action)->trigger();
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(child<QStackedWidget>(u"stackedWidget"_s)->currentIndex(), index);

    // The page buttons themselves never show a hidden window.
    m_dialog->hide();
    QTest::mouseClick(child<QPushButton>(u"btnCalendar"_s), Qt::LeftButton);
    QVERIFY(!m_dialog->isVisible());

    // A minimised window comes back restored.
    m_dialog->showMinimized();
    // QTRY is used because minimising and restoring may take effect only once the platform handles
    // them.
    QTRY_VERIFY(m_dialog->isMinimized());
    child<QAction>(action)->trigger();
    QTRY_VERIFY(!m_dialog->isMinimized());
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(child<QStackedWidget>(u"stackedWidget"_s)->currentIndex(), index);
}

void TestShell::startupRequests()
{
    m_net->clearRequests();
    // Built without widgets, so only what the constructor does is recorded.
    m_dialog = makeDialog(false);
    QList<QString> asked;
    for (const QUrl &url : m_net->requests())
        asked << url.toString();
    // Compared as an ordered list: release file, website list, holiday table, then the login
    // report. A change in order or an extra request fails the test.
    QCOMPARE(asked,
             (QList<QString>{kRelease, kSite + u"websites.xml"_s, kSite + u"cn_holidays.tsv"_s, kStat + u"login"_s}));
    // Only the shell is made at start: the tray and its menu, no widget of the window.
    QVERIFY(m_dialog->findChild<QSystemTrayIcon *>(u"trayIcon"_s)->isVisible());
    // 15 counts both separators: five page entries, a separator, six entries, a separator, then
    // the update check and quit (see trayMenuEntries).
    QCOMPARE(m_dialog->findChild<QMenu *>(u"trayMenu"_s)->actions().size(), 15);
    QVERIFY(!m_dialog->findChild<QStackedWidget *>());
    QVERIFY(!m_dialog->findChild<QPushButton *>());
}

void TestShell::pagesBuiltOnFirstVisit_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("page");
    // The class name of each page. The recommendation page's class is SoftwareWidget.
    QTest::newRow("website") << u"actionShowWebsite_"_s << 0 << u"WebsiteWidget"_s;
    QTest::newRow("program") << u"actionShowProgram_"_s << 1 << u"ProgramWidget"_s;
    QTest::newRow("calendar") << u"actionShowCalendar_"_s << 2 << u"CalendarWidget"_s;
    QTest::newRow("weather") << u"actionShowWeather_"_s << 3 << u"WeatherWidget"_s;
    QTest::newRow("promotion") << u"actionShowPromotion_"_s << 4 << u"SoftwareWidget"_s;
}

void TestShell::pagesBuiltOnFirstVisit()
{
    QFETCH(QString, action);
    QFETCH(int, index);
    QFETCH(QString, page);
    const QStringList pages{u"WebsiteWidget"_s, u"ProgramWidget"_s, u"CalendarWidget"_s, u"WeatherWidget"_s,
                            u"SoftwareWidget"_s};
    // Uses the most-derived class name from the meta-object, so each page is recognised by its own
    // class.
    const auto className = [](const QObject *object) { return QString::fromLatin1(object->metaObject()->className()); };
    // Lists, in the order of pages, those page classes that have at least one widget alive under
    // the dialog. Comparing the result with pages therefore checks both presence and order.
    const auto built = [&] {
        QStringList names;
        for (const QString &name : pages) {
            const QList<QWidget *> all = m_dialog->findChildren<QWidget *>();
            if (std::any_of(all.cbegin(), all.cend(), [&](QWidget *w) { return className(w) == name; }))
                names << name;
        }
        return names;
    };
    m_dialog = makeDialog(false);
    // The first trigger on an unbuilt dialog builds the window and shows it on the requested page.
    child<QAction>(action)->trigger();
    QVERIFY(m_dialog->isVisible());
    auto *stack = child<QStackedWidget>(u"stackedWidget"_s);
    QCOMPARE(stack->count(), 5);
    QCOMPARE(stack->currentIndex(), index);
    QCOMPARE(className(stack->currentWidget()), page);
    // The first page shown is the only one built; the others come in place, at their own index.
    QCOMPARE(built(), QStringList{page});
    // Visits the pages in index order. The count stays 5 and each class appears at its own index,
    // so a page built later takes its slot rather than being appended.
    for (int i = 0; i < pages.size(); ++i) {
        QTest::mouseClick(
            child<QPushButton>(
                QStringList{u"btnWebsite"_s, u"btnProgram"_s, u"btnCalendar"_s, u"btnWeather"_s, u"btnPromotion"_s}.at(
                    i)),
            Qt::LeftButton);
        QCOMPARE(stack->currentIndex(), i);
        QCOMPARE(className(stack->currentWidget()), pages.at(i));
        QVERIFY(stack->currentWidget()->isVisible());
    }
    QCOMPARE(built(), pages);
    QCOMPARE(stack->count(), 5);
}

void TestShell::hiddenWindowGivesBackPages_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("page");
    // given: whether hiding the window destroys this page so it can be built again.
    QTest::addColumn<bool>("given");
    QTest::newRow("website") << u"btnWebsite"_s << 0 << u"WebsiteWidget"_s << true;
    QTest::newRow("program") << u"btnProgram"_s << 1 << u"ProgramWidget"_s << true;
    QTest::newRow("calendar") << u"btnCalendar"_s << 2 << u"CalendarWidget"_s << true;
    // What these fetched from the network stays.
    QTest::newRow("weather") << u"btnWeather"_s << 3 << u"WeatherWidget"_s << false;
    QTest::newRow("promotion") << u"btnPromotion"_s << 4 << u"SoftwareWidget"_s << false;
}

void TestShell::hiddenWindowGivesBackPages()
{
    QFETCH(QString, button);
    QFETCH(int, index);
    QFETCH(QString, page);
    QFETCH(bool, given);
    const auto className = [](const QObject *object) { return QString::fromLatin1(object->metaObject()->className()); };
    m_dialog = makeDialog(false);
    // Showing builds the window, and the click then builds and selects the page under test.
    m_dialog->present();
    QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
    auto *stack = child<QStackedWidget>(u"stackedWidget"_s);
    // A QPointer becomes null once the page is deleted, which is how the test sees whether the
    // page was given back.
    const QPointer<QWidget> first = stack->currentWidget();
    QCOMPARE(className(first), page);
    // The child widget count and the label texts, in order, are kept so the rebuilt page can be
    // checked against them.
    const int widgets = int(first->findChildren<QWidget *>().size());
    const QStringList labels = [&] {
        QStringList texts;
        for (const QLabel *label : first->findChildren<QLabel *>())
            texts << label->text();
        return texts;
    }();

    // Shown, the window keeps its pages.
    m_dialog->dropHiddenPages();
    // settle() runs any deferred deletion before the QPointer is checked.
    settle();
    QVERIFY(first);
    m_dialog->hide();
    m_dialog->dropHiddenPages();
    settle();
    // After hiding, only the pages with given set are gone. The stack still has all five slots.
    QCOMPARE(bool(first), !given);
    QCOMPARE(stack->count(), 5);

    // Shown again on the same page, built as it was.
    m_dialog->present();
    QCOMPARE(stack->currentIndex(), index);
    QWidget *now = stack->currentWidget();
    QCOMPARE(className(now), page);
    QVERIFY(now->isVisible());
    QCOMPARE(child<QPushButton>(button)->isChecked(), true);
    // Whatever it gave back of its pictures is there again.
    QVERIFY(!now->palette().brush(QPalette::Window).texture().isNull() || page != u"WeatherWidget"_s);
    for (const QWidget *panel : now->findChildren<QWidget *>()) {
        // On the weather page, each direct child panel that fills its background must have a brush
        // again after the rebuild.
        if (panel->autoFillBackground() && panel->parentWidget() == now && page == u"WeatherWidget"_s)
            QVERIFY2(panel->palette().brush(QPalette::Window).style() != Qt::NoBrush, qPrintable(panel->objectName()));
    }
    if (!given) {
        // A page that was kept is the same object as before the hide.
        QCOMPARE(now, first.data());
        return;
    }
    // A rebuilt page matches the old one in its number of child widgets and in its label texts, in
    // order.
    QCOMPARE(int(now->findChildren<QWidget *>().size()), widgets);
    QStringList texts;
    for (const QLabel *label : now->findChildren<QLabel *>())
        texts << label->text();
    QCOMPARE(texts, labels);
}

void TestShell::pagesKeptWhileOtherWindowsShow_data()
{
    QTest::addColumn<bool>("other");
    QTest::newRow("another window shown (the schedule list, a pin)") << true;
    QTest::newRow("only the floating window") << false;
}

void TestShell::pagesKeptWhileOtherWindowsShow()
{
    QFETCH(bool, other);
    m_dialog = makeDialog(false);
    m_dialog->present();
    QTest::mouseClick(child<QPushButton>(u"btnCalendar"_s), Qt::LeftButton);
    const QPointer<QWidget> page = m_dialog->findChild<CalendarWidget *>();
    QVERIFY(page);
    // A plain top-level widget standing in for another of the program's windows. It lives on the
    // stack until the end of the slot.
    QWidget window;
    if (other)
        window.show();
    m_dialog->hide();
    m_dialog->dropHiddenPages();
    settle();
    // The calendar page survives the hidden turn only while that other window is visible.
    QCOMPARE(bool(page), other);
    // Once it is closed, the next turn gives the page back.
    window.hide();
    m_dialog->dropHiddenPages();
    settle();
    QVERIFY(!page);
}

void TestShell::remoteWebsitesBeforeFirstShow()
{
    const QString saved = DataFolders::dataFilePath(u"websites.xml"_s);
    // Removed first, so that the file appearing later can only be this run's write.
    QFile::remove(saved);
    const QByteArray list = "<sites><website><category text=\"远程分类\" color=\"c00000\">"
                            "<site text=\"新华网\" url=\"http://www.news.example.cn/\" color=\"0\"/>"
                            "</category></website></sites>";
    // Set before the dialog exists, because the list is requested during construction.
    m_net->setReply(kSite + u"websites.xml"_s, list);
    m_dialog = makeDialog(false);
    // Kept for the next start at once, even if the window is never shown in this run.
    QTRY_VERIFY(QFile::exists(saved));
    // The list has arrived and been saved, yet no website block has been made.
    QVERIFY(!m_dialog->findChild<ClassifiedWebsiteWidget *>());
    m_dialog->show();
    // Built on the first showing with the list that came, not the built-in one.
    QStringList titles;
    // Only blocks named remoteBlock are counted. The one category from the reply must be exactly
    // what they show.
    for (auto *block : m_dialog->findChildren<ClassifiedWebsiteWidget *>(u"remoteBlock"_s))
        titles << block->category().text;
    QCOMPARE(titles, QStringList{u"远程分类"_s});
    // Removed so later slots start from the built-in list.
    QFile::remove(saved);
}

void TestShell::schedulesSavedBeforeCalendarPage()
{
    const QString path = DataFolders::dataFilePath(u"schedules.dat"_s);
    QFile::remove(path);
    const auto saved = [&path] {
        QFile file(path);
        // A missing or unreadable file reads as empty, which the QTRY loops treat as "not saved
        // yet".
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    m_dialog = makeDialog(false);
    auto *mgr = m_dialog->findChild<ScheduleMgr *>();
    QVERIFY(mgr);
    Schedule schedule;
    schedule.type = OnlyToday;
    // Dated tomorrow at 09:00, so the one-day schedule is still in the future whenever the slot
    // runs.
    schedule.setDateTime(QDate::currentDate().addDays(1), QTime(9, 0));
    schedule.description = u"早会"_s;
    // A reminder that fires (or any change) before the calendar page is built is kept all the same.
    mgr->addSchedule(schedule);
    QTRY_VERIFY(saved().contains("早会"));
    // The schedule added above is the manager's only one, so the first entry is it.
    mgr->removeSchedule(mgr->schedules().constFirst().id);
    QTRY_VERIFY(!saved().contains("早会"));
    // Once the page is built, as before.
    m_dialog->findChild<QAction *>(u"actionShowCalendar_"_s)->trigger();
    mgr->addSchedule(schedule);
    QTRY_VERIFY(saved().contains("早会"));
    QFile::remove(path);
}

void TestShell::backupWipeRestore()
{
    if (!DataBackup::available())
        QSKIP("built without libzip");
    QTemporaryDir outside;
    const QString archive = outside.filePath(u"backup.zip"_s);
    // The lambda captures answer by reference, so changing answer later decides what the next file
    // dialog returns.
    QString answer = archive;
    FileDialogs::setAnswererForTest(
        [&answer](QWidget *, const QString &, const QString &, const QString &, QString *) { return answer; });
    // The real file dialogs come back on any exit from the slot, including a failed check.
    const auto guard = qScopeGuard([] { FileDialogs::setAnswererForTest({}); });
    GlobalSettings *settings = GlobalSettings::instance();
    m_dialog = makeDialog();
    m_dialog->findChild<QAction *>(u"actionShowCalendar_"_s)->trigger();
    auto *mgr = m_dialog->findChild<ScheduleMgr *>();
    Schedule schedule;
    schedule.type = EveryDay;
    schedule.setDateTime(QDate::currentDate().addDays(1), QTime(9, 0));
    schedule.description = u"早会"_s;
    mgr->addSchedule(schedule);
    // The setting is stored as false before the backup. It is then changed to true, so reading
    // false after the restore proves the settings came from the archive.
    settings->setValue(GlobalSettings::ReminderSound, false);
    m_dialog->findChild<QAction *>(u"actionBackupData_"_s)->trigger();
    QVERIFY(QFileInfo::exists(archive));
    QVERIFY(MyMessageBox::shownMessages().last().startsWith(u"备份数据|全部数据和设置已备份到"_s));

    // Wiped: the schedule gone, the setting changed.
    mgr->removeSchedules({mgr->schedules().constFirst().id});
    settings->setValue(GlobalSettings::ReminderSound, true);
    // Writes the wiped state out, so the restore has to replace files that really changed.
    settings->flushSave();
    QVERIFY(mgr->schedules().isEmpty());
    // Watched so the test can see that the restore replaces the page instead of reusing it.
    const QPointer<QWidget> oldPage = m_dialog->findChild<CalendarWidget *>();

    // A hostile archive changes nothing and says why.
    answer = outside.filePath(u"not-a-backup.zip"_s);
    // A few bytes that begin like an archive but do not form a whole one.
    QFile hostile(answer);
    QVERIFY(hostile.open(QIODevice::WriteOnly));
    hostile.write("PK\x03\x04 and nothing more");
    hostile.close();
    // The restore confirmation is answered with the restore button.
    MyMessageBox::setAutoAnswer(true, u"恢复"_s);
    m_dialog->findChild<QAction *>(u"actionRestoreData_"_s)->trigger();
    // The refusal message says nothing changed, and the two checks after it confirm that.
    QVERIFY(MyMessageBox::shownMessages().last().startsWith(u"恢复数据|没有恢复，当前数据没有任何改动。"_s));
    QVERIFY(mgr->schedules().isEmpty());
    QCOMPARE(settings->value(GlobalSettings::ReminderSound).toBool(), true);

    // The backup: back without a restart, the calendar page built anew from the files.
    answer = archive;
    m_dialog->findChild<QAction *>(u"actionRestoreData_"_s)->trigger();
    QVERIFY2(MyMessageBox::shownMessages().last().startsWith(u"恢复数据|数据已恢复。"_s),
             qPrintable(MyMessageBox::shownMessages().last()));
    QCOMPARE(mgr->schedules().size(), 1);
    QCOMPARE(mgr->schedules().constFirst().description, u"早会"_s);
    QCOMPARE(settings->value(GlobalSettings::ReminderSound).toBool(), false);
    settle();
    // After settle(), the old page is deleted and exactly one new calendar page exists.
    QVERIFY(!oldPage);
    QVERIFY(m_dialog->findChild<CalendarWidget *>());
    QCOMPARE(m_dialog->findChildren<CalendarWidget *>().size(), 1);
    // What was there before the restore is kept in the data folder.
    QCOMPARE(QDir(DataFolders::dataFilePath(u"backups"_s)).entryList(QDir::Files).size(), 1);
    // The default decline answer is put back for the slots that follow.
    MyMessageBox::setAutoAnswer(true, u"暂时不用"_s);
}

void TestShell::restoreWaitsForEditor()
{
    if (!DataBackup::available())
        QSKIP("built without libzip");
    QTemporaryDir outside;
    const QString archive = outside.filePath(u"backup.zip"_s);
    FileDialogs::setAnswererForTest(
        [&archive](QWidget *, const QString &, const QString &, const QString &, QString *) { return archive; });
    const auto guard = qScopeGuard([] { FileDialogs::setAnswererForTest({}); });
    m_dialog = makeDialog();
    m_dialog->findChild<QAction *>(u"actionShowCalendar_"_s)->trigger();
    m_dialog->findChild<QAction *>(u"actionBackupData_"_s)->trigger();
    QVERIFY(QFileInfo::exists(archive));
    auto *page = m_dialog->findChild<CalendarWidget *>();
    QVERIFY(page);
    const QPointer<QWidget> pagePointer = page;
    MyMessageBox::setAutoAnswer(true, u"恢复"_s);
    // Cleared so that only messages caused by the restore below are counted.
    MyMessageBox::shownMessages().clear();
    // 恢复数据… from the tray while 添加日程 is open over the page: the page and the dialog stay.
    bool restoredUnder = false;
    // A zero timer runs inside the modal loop that onAddSchedule() starts, so activeModalWidget()
    // is then the schedule editor.
    QTimer::singleShot(0, this, [&] {
        auto *editor = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(editor);
        m_dialog->findChild<QAction *>(u"actionRestoreData_"_s)->trigger();
        // True if the restore deleted the page or closed the editor while the editor was still
        // open.
        restoredUnder = pagePointer.isNull() || !editor->isVisible();
        // Rejecting ends the modal loop so that onAddSchedule() returns.
        editor->reject();
    });
    page->onAddSchedule();
    settle();
    QVERIFY(!restoredUnder);
    QVERIFY(pagePointer);
    // Exactly one message: the refusal that names an open editor. Nothing else was shown first.
    QCOMPARE(MyMessageBox::shownMessages().size(), 1);
    QVERIFY2(MyMessageBox::shownMessages().first().startsWith(u"恢复数据|还有窗口正在编辑"_s),
             qPrintable(MyMessageBox::shownMessages().first()));
    // Closed, it restores.
    m_dialog->findChild<QAction *>(u"actionRestoreData_"_s)->trigger();
    QVERIFY2(MyMessageBox::shownMessages().last().startsWith(u"恢复数据|数据已恢复。"_s),
             qPrintable(MyMessageBox::shownMessages().last()));
    MyMessageBox::setAutoAnswer(true, u"暂时不用"_s);
}

void TestShell::trayActivation_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Trigger is a single click. It toggles between shown and hidden, and it restores a minimised
    // window.
    const int trigger = QSystemTrayIcon::Trigger;
    QTest::newRow("click hides visible") << trigger << u"visible"_s << u"hidden"_s;
    QTest::newRow("click shows hidden") << trigger << u"hidden"_s << u"visible"_s;
    QTest::newRow("click restores minimised") << trigger << u"minimised"_s << u"visible"_s;
    for (auto [name, reason] : {std::pair{"double click", QSystemTrayIcon::DoubleClick},
                                {"context", QSystemTrayIcon::Context},
                                {"middle click", QSystemTrayIcon::MiddleClick},
                                {"unknown", QSystemTrayIcon::Unknown}}) {
        // All other activation reasons leave the window as it was, whether it was hidden or
        // visible.
        QTest::addRow("%s ignored on hidden", name) << int(reason) << u"hidden"_s << u"hidden"_s;
        QTest::addRow("%s ignored on visible", name) << int(reason) << u"visible"_s << u"visible"_s;
    }
}

void TestShell::trayActivation()
{
    QFETCH(int, reason);
    QFETCH(QString, before);
    QFETCH(QString, after);
    m_dialog = makeDialog();
    if (before == u"visible")
        m_dialog->show();
    else if (before == u"minimised")
        m_dialog->showMinimized();
    // Only the visible start has to be exposed. Hidden and minimised windows may never be exposed,
    // so the second clause lets them pass.
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()) || before != u"visible");

    auto *tray = m_dialog->findChild<QSystemTrayIcon *>(u"trayIcon"_s);
    QVERIFY(tray);
    // The offscreen platform has no tray to click, so the signal is emitted directly.
    emit tray->activated(QSystemTrayIcon::ActivationReason(reason));
    settle();

    // Hidden is tested first, so a hidden window is never reported as minimised.
    const QString state = !m_dialog->isVisible() ? u"hidden"_s
        : m_dialog->isMinimized()                ? u"minimised"_s
                                                 : u"visible"_s;
    QCOMPARE(state, after);
}

void TestShell::trayMenuEntries()
{
    m_dialog = makeDialog();
    auto *tray = m_dialog->findChild<QSystemTrayIcon *>(u"trayIcon"_s);
    QVERIFY(tray->isVisible());
    QCOMPARE(tray->toolTip(), u"Quorvik桌面助手"_s);
    QVERIFY(!tray->icon().isNull());
    // The icon's menu is the trayMenu object itself, not a copy.
    QMenu *menu = tray->contextMenu();
    QCOMPARE(menu, m_dialog->findChild<QMenu *>(u"trayMenu"_s));
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << (a->isSeparator() ? u"-"_s : a->text());
    QCOMPARE(texts,
             (QStringList{u"打开网址导航"_s, u"打开常用软件"_s, u"打开日程日历"_s, u"打开天气预报"_s, u"打开好软推荐"_s,
                          u"-"_s, u"显示浮窗"_s, u"屏幕截图"_s, u"设置"_s, u"备份数据…"_s, u"恢复数据…"_s, u"关于"_s,
                          u"-"_s, u"检查更新"_s, u"退出"_s}));
}

void TestShell::mainMenuEntries_data()
{
    QTest::addColumn<bool>("site");
    QTest::addColumn<QStringList>("entries");
    // The official-site entry is last, and only present when a maker's site is configured.
    QTest::newRow("maker's site") << true << QStringList{u"设置"_s, u"关于"_s, u"检查更新"_s, u"官方网站"_s};
    // No home page to offer.
    QTest::newRow("no maker's site") << false << QStringList{u"设置"_s, u"关于"_s, u"检查更新"_s};
}

void TestShell::mainMenuEntries()
{
    QFETCH(bool, site);
    QFETCH(QStringList, entries);
    // Cleared before the dialog is made, so its menus see no site. init() sets it again for the
    // next slot.
    if (!site)
        Endpoints::setMakerSiteForTest(QString());
    m_dialog = makeDialog();
    // The main menu does not exist until it is first shown.
    QVERIFY(!m_dialog->findChild<QMenu *>(u"mainMenu"_s));
    m_dialog->onShowMainMenu();
    auto *menu = m_dialog->findChild<QMenu *>(u"mainMenu"_s);
    QVERIFY(menu);
    QVERIFY(menu->isVisible());
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << a->text();
    QCOMPARE(texts, entries);
    menu->hide();
    // Reused, not rebuilt.
    m_dialog->onShowMainMenu();
    // Still one menu of that name after the second showing.
    QCOMPARE(m_dialog->findChildren<QMenu *>(u"mainMenu"_s).size(), 1);
    menu->hide();
}

void TestShell::titleStripDrags_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<int>("expected");
    // Only the bare title strip drags the window. Buttons and the search box inside the strip,
    // like the areas below it, report HitNowhere so that clicks reach them.
    QTest::newRow("bare title strip") << u"titleWidget_"_s << QPoint(20, 40) << int(FramelessDialog::HitCaption);
    QTest::newRow("close button") << u"close_"_s << QPoint(5, 5) << int(FramelessDialog::HitNowhere);
    QTest::newRow("search box") << u"searchLineEdit_"_s << QPoint(5, 5) << int(FramelessDialog::HitNowhere);
    QTest::newRow("page button row") << u"funcBtnWidget_"_s << QPoint(2, 2) << int(FramelessDialog::HitNowhere);
    QTest::newRow("page area") << u"stackedWidget"_s << QPoint(100, 100) << int(FramelessDialog::HitNowhere);
}

void TestShell::titleStripDrags()
{
    QFETCH(QString, widget);
    QFETCH(QPoint, offset);
    QFETCH(int, expected);
    m_dialog = makeDialog();
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    QWidget *w = widget == u"MainDialog" ? m_dialog.get() : child<QWidget>(widget);
    // The offset is local to the widget and is mapped to screen coordinates, because hitTest takes
    // a global point.
    QCOMPARE(m_dialog->hitTest(w->mapToGlobal(offset)), expected);
    // A point 5 pixels beyond the bottom-right corner is outside the window, and is also
    // HitNowhere.
    QCOMPARE(m_dialog->hitTest(m_dialog->geometry().bottomRight() + QPoint(5, 5)), int(FramelessDialog::HitNowhere));
}

void TestShell::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("url");
    // An empty box opens the search home page with no query.
    QTest::newRow("empty box") << QString() << u"https://www.baidu.com/"_s;
    QTest::newRow("chinese word and space")
        << u"天气 预报"_s << u"https://www.baidu.com/s?wd=%E5%A4%A9%E6%B0%94%20%E9%A2%84%E6%8A%A5"_s;
    QTest::newRow("query characters") << u"a&b=c#d+e"_s << u"https://www.baidu.com/s?wd=a%26b%3Dc%23d%2Be"_s;
    QTest::newRow("percent sign") << u"100%"_s << u"https://www.baidu.com/s?wd=100%25"_s;
}

void TestShell::search()
{
    QFETCH(QString, text);
    QFETCH(QString, url);
    m_dialog = makeDialog();
    m_net->clearRequests();
    child<QLineEdit>(u"searchLineEdit_"_s)->setText(text);
    QTest::mouseClick(child<QPushButton>(u"searchButton_"_s), Qt::LeftButton);
    // Exactly one address is opened, and one search report is sent. The box keeps its text
    // afterwards.
    QCOMPARE(m_urls.opened.size(), 1);
    QCOMPARE(m_urls.opened.first().toString(QUrl::FullyEncoded), url);
    QCOMPARE(m_net->requestCount(kStat + u"search"_s), 1);
    QCOMPARE(child<QLineEdit>(u"searchLineEdit_"_s)->text(), text);
}

void TestShell::returnSearchesOnlyInSearchBox_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("searches");
    QTest::newRow("search box, Return") << u"searchLineEdit_"_s << int(Qt::Key_Return) << 1;
    QTest::newRow("search box, keypad Enter") << u"searchLineEdit_"_s << int(Qt::Key_Enter) << 1;
    // In the calendar's year box, Return must not start a search, with either key.
    QTest::newRow("calendar year box, Return") << u"editYear"_s << int(Qt::Key_Return) << 0;
    QTest::newRow("calendar year box, keypad Enter") << u"editYear"_s << int(Qt::Key_Enter) << 0;
}

void TestShell::returnSearchesOnlyInSearchBox()
{
    QFETCH(QString, field);
    QFETCH(int, key);
    QFETCH(int, searches);
    m_dialog = makeDialog();
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    QTest::mouseClick(child<QPushButton>(u"btnCalendar"_s), Qt::LeftButton);
    // Opens the year box on the calendar page so that editYear exists and can take focus.
    QTest::mouseClick(child<QToolButton>(u"btnYear"_s), Qt::LeftButton);
    QWidget *edit = child<QWidget>(field);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key(key));
    QCOMPARE(m_urls.opened.size(), searches);
    QCOMPARE(m_net->requestCount(kStat + u"search"_s), searches);
    // The key also leaves the window shown.
    QVERIFY(m_dialog->isVisible());
}

void TestShell::officialWebsite()
{
    m_dialog = makeDialog();
    child<QAction>(u"actionOfficalWebsite_"_s)->trigger();
    // Opens the maker's site itself, once.
    QCOMPARE(m_urls.opened, QList<QUrl>{QUrl(kSite)});
}

void TestShell::versionCheck_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("atStart");
    QTest::addColumn<QString>("whenAsked");

    const QByteArray url = " " + kDownload.toUtf8();
    QTest::newRow("same version") << "2.0.0.2" + url << QString() << kLatest;
    // A newer version is offered both at start and when asked.
    QTest::newRow("2.0.0.10 is newer") << "2.0.0.10" + url << kOffer << kOffer;
    QTest::newRow("2.0 is older") << "2.0" + url << QString() << kLatest;
    QTest::newRow("2.0.0.2.0 is newer") << "2.0.0.2.0" + url << kOffer << kOffer;
    // Without a usable answer the start-up check stays silent; the asked one says so.
    QTest::newRow("no space") << QByteArray("2.0.0.3") << QString() << kUnreachable;
    QTest::newRow("empty body") << QByteArray() << QString() << kUnreachable;
    QTest::newRow("garbage") << QByteArray("\x01\xff\xfe<html>oops</html>") << QString() << kUnreachable;
    // Text with a space in it is not unusable: nothing newer is found, so the asked check reports
    // the latest version.
    QTest::newRow("garbage with a space") << QByteArray("<html> oops") << QString() << kLatest;
    // A 1 MiB body counts as no answer, both without and with the space.
    QTest::newRow("huge reply") << QByteArray(1 << 20, 'x') << QString() << kUnreachable;
    QTest::newRow("huge reply with spaces")
        << QByteArray("9.9 ") + QByteArray(1 << 20, ' ') << QString() << kUnreachable;
}

void TestShell::versionCheck()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, atStart);
    QFETCH(QString, whenAsked);
    // The reply is set before the dialog, whose construction runs the start-up check.
    m_net->setReply(kRelease, reply);

    m_dialog = makeDialog();
    // At start, only an offer is shown. Latest or unusable results stay silent.
    QCOMPARE(MyMessageBox::shownMessages(), atStart.isEmpty() ? QStringList() : QStringList{atStart});

    // Cleared so that the asked check's message is compared alone.
    MyMessageBox::shownMessages().clear();
    child<QAction>(u"actionCheckNewVersion_"_s)->trigger();
    settle();
    QCOMPARE(MyMessageBox::shownMessages(), whenAsked.isEmpty() ? QStringList() : QStringList{whenAsked});
    // Declined offers open nothing.
    QVERIFY(m_urls.opened.isEmpty());
}

void TestShell::versionCheckServerDown_data()
{
    QTest::addColumn<bool>("hold");
    QTest::newRow("refused") << false;
    QTest::newRow("no answer") << true;
}

// An asked check always ends with a message, and its menu entry shows it running meanwhile.
void TestShell::versionCheckServerDown()
{
    QFETCH(bool, hold);
    // The release file is refused on every request, so the start-up check fails silently.
    m_net->setError(kRelease, QNetworkReply::ConnectionRefusedError);
    m_dialog = makeDialog();
    QVERIFY(MyMessageBox::shownMessages().isEmpty());

    // A 50 ms limit makes the held row time out quickly. The value 8000 is put back at the end.
    ReleaseCheck::setAskedTimeout(50);
    // When hold is set, requests stay unanswered, so the asked check can only end through its
    // timeout.
    m_net->setHold(hold);
    auto *action = child<QAction>(u"actionCheckNewVersion_"_s);
    action->trigger();
    // While the check runs, the entry is disabled and its text says a check is in progress.
    QVERIFY(!action->isEnabled());
    QCOMPARE(action->text(), u"正在检查更新…"_s);
    action->trigger(); // ignored while running
    // Two requests: the start-up check and the first asked one. The second trigger added none.
    QCOMPARE(m_net->requestCount(kRelease), 2);
    QTRY_COMPARE(MyMessageBox::shownMessages(), QStringList{kUnreachable});
    QVERIFY(action->isEnabled());
    QCOMPARE(action->text(), u"检查更新"_s);
    m_net->setHold(false);
    ReleaseCheck::setAskedTimeout(8000);
}

// Without a network the start-up check cannot leave, and says nothing.
void TestShell::versionCheckWithoutSender()
{
    // No network manager, so the start-up check has nothing to send through.
    Network::setManager(nullptr);
    MyMessageBox::shownMessages().clear();
    m_dialog = makeDialog();
    settle();
    QVERIFY(MyMessageBox::shownMessages().isEmpty());
}

// The build as shipped: no release file is asked, and 检查更新 says there is no update service.
void TestShell::versionCheckWithoutMakerSite()
{
    Endpoints::setMakerSiteForTest(QString());
    m_dialog = makeDialog();
    child<QAction>(u"actionCheckNewVersion_"_s)->trigger();
    settle();
    // With no maker's site, the entry reports at once that no update service is configured. It
    // sends nothing and stays enabled.
    QCOMPARE(MyMessageBox::shownMessages(), QStringList{u"系统消息|此版本未配置更新服务"_s});
    QCOMPARE(m_net->requestCount(kRelease), 0);
    QVERIFY(child<QAction>(u"actionCheckNewVersion_"_s)->isEnabled());
}

void TestShell::downloadAddress_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<bool>("opened");
    // Only an https address on the maker's host is offered. Upper-case schemes and a trailing line
    // break still pass.
    QTest::newRow("https on the maker's host") << QByteArray("https://www.quorvik.example/setup.exe") << true;
    QTest::newRow("upper-case scheme") << QByteArray("HTTPS://www.quorvik.example/a") << true;
    QTest::newRow("trailing line break") << QByteArray("https://www.quorvik.example/setup.exe\r\n") << true;
    // Plain http, another host, local files and paths, and other schemes are all refused. So are
    // an address with no host and an empty one.
    QTest::newRow("plain http on the maker's host") << QByteArray("http://www.quorvik.example/setup.exe") << false;
    QTest::newRow("https elsewhere") << QByteArray("https://www.quorvik.cn/setup.exe") << false;
    QTest::newRow("file") << QByteArray("file:///usr/bin/xterm") << false;
    QTest::newRow("local path") << QByteArray("/usr/bin/xterm") << false;
    QTest::newRow("windows path") << QByteArray("C:\\Windows\\system32\\cmd.exe") << false;
    QTest::newRow("ftp") << QByteArray("ftp://www.quorvik.cn/setup.exe") << false;
    QTest::newRow("javascript") << QByteArray("javascript:alert(1)") << false;
    QTest::newRow("smb share") << QByteArray("smb://host/share/setup.exe") << false;
    QTest::newRow("http without host") << QByteArray("http:/setup.exe") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestShell::downloadAddress()
{
    QFETCH(QByteArray, address);
    QFETCH(bool, opened);
    // The download button is chosen, so an offer that passes the check opens its address.
    MyMessageBox::setAutoAnswer(true, u"立即下载"_s);
    m_net->setReply(kRelease, "2.0.0.3 " + address);
    m_dialog = makeDialog();
    // An offer that is refused says nothing at start and opens nothing; asked, it is told.
    const QStringList shown = MyMessageBox::shownMessages();
    // At start, only a passing address produces a message and an opened URL.
    QCOMPARE(shown.size(), opened ? 1 : 0);
    QCOMPARE(m_urls.opened.size(), opened ? 1 : 0);
    if (opened) {
        QVERIFY(shown.first().startsWith(
            u"系统消息|检测到新版本，是否立即更新？\n下载地址：https://www.quorvik.example/"_s));
        // The address opened is the one from the reply, on the maker's host.
        QCOMPARE(m_urls.opened.first().host(), u"www.quorvik.example"_s);
        return;
    }
    // The refused address is reported only when the check is asked for.
    child<QAction>(u"actionCheckNewVersion_"_s)->trigger();
    settle();
    QCOMPARE(MyMessageBox::shownMessages(), QStringList{kUntrusted});
    QVERIFY(m_urls.opened.isEmpty());
}

void TestShell::closeHidesWhenAsked()
{
    // With this setting on, the close button hides the window to the tray.
    GlobalSettings::instance()->setValue(GlobalSettings::OnlyHideWhenClose, true);
    m_dialog = makeDialog();
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    m_net->clearRequests();
    QTest::mouseClick(child<QToolButton>(u"close_"_s), Qt::LeftButton);
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(m_dialog->findChild<QSystemTrayIcon *>(u"trayIcon"_s)->isVisible());
    // No logout report is sent, because the program is still running.
    QCOMPARE(m_net->requestCount(kStat + u"logout"_s), 0);
}

void TestShell::startWithAndWithoutTray_data()
{
    QTest::addColumn<bool>("tray");
    QTest::newRow("tray") << true;
    QTest::newRow("no tray (offscreen)") << false;
}

void TestShell::startWithAndWithoutTray()
{
    QFETCH(bool, tray);
    if (!tray && QSysInfo::productType() == u"windows"_s)
        QSKIP("Windows always has its notification area");
    if (!tray) {
        // With no probe, ShellTray reports that no tray is available.
        ShellTray::setProbe(nullptr);
        QVERIFY(!ShellTray::available());
    }
    GlobalSettings::instance()->setValue(GlobalSettings::OnlyHideWhenClose, true);
    m_dialog = makeDialog();
    // The start-up order: settings loaded, then the first window.
    m_dialog->onSettingsLoadFinished();
    m_dialog->showInitialWindow();
    // Without a tray the window is the way in and the floating window stays available; the icon
    // is made only once a tray is there.
    QCOMPARE(m_dialog->isVisible(), !tray);
    // QTRY because the icon may appear only once the tray is seen to be there.
    QTRY_COMPARE(m_dialog->findChild<QSystemTrayIcon *>(u"trayIcon"_s) != nullptr, tray);
    const auto floating = QApplication::topLevelWidgets();
    QVERIFY(std::any_of(floating.cbegin(), floating.cend(),
                        [](QWidget *w) { return w->objectName() == u"MiniMainDialog" && w->isVisible(); }));
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    m_net->clearRequests();

    // The close button hides to the tray, or quits where there is none.
    if (tray) {
        QTest::mouseClick(child<QToolButton>(u"close_"_s), Qt::LeftButton);
    } else {
        // Without a tray, the close button quits. The click is made from inside exec(), because
        // exit() only ends a loop that is running. The 5 s timer exits with 42, so a close that
        // fails to quit gives a failing comparison instead of a hang.
        QTimer::singleShot(0, this, [&] { QTest::mouseClick(child<QToolButton>(u"close_"_s), Qt::LeftButton); });
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(42); });
        QCOMPARE(QCoreApplication::exec(), 0);
    }
    QVERIFY(!m_dialog->isVisible());
    // Quitting sends one logout report. Hiding to the tray sends none.
    QCOMPARE(m_net->requestCount(kStat + u"logout"_s), tray ? 0 : 1);
}

void TestShell::presentShowsOnTop_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("hidden") << u"hidden"_s;
    QTest::newRow("minimised") << u"minimised"_s;
    QTest::newRow("visible") << u"visible"_s;
}

void TestShell::presentShowsOnTop()
{
    QFETCH(QString, before);
    m_dialog = makeDialog();
    if (before == u"visible")
        m_dialog->show();
    else if (before == u"minimised")
        m_dialog->showMinimized();
    // Unlike the hot key, a request from a later start never hides the window.
    for (int i = 0; i < 2; ++i) {
        m_dialog->present();
        settle();
        QVERIFY(m_dialog->isVisible());
        QVERIFY(!m_dialog->isMinimized());
    }
}

void TestShell::quitPath_data()
{
    QTest::addColumn<bool>("onlyHide");
    QTest::addColumn<QString>("trigger");
    // Each row must end in a real quit: the close button with the hide setting off, or the quit
    // entry with the setting either way.
    QTest::newRow("close button, setting off") << false << u"close_"_s;
    QTest::newRow("quit entry, setting on") << true << u"actionQuit_"_s;
    QTest::newRow("quit entry, setting off") << false << u"actionQuit_"_s;
}

void TestShell::quitPath()
{
    QFETCH(bool, onlyHide);
    QFETCH(QString, trigger);
    GlobalSettings::instance()->setValue(GlobalSettings::OnlyHideWhenClose, onlyHide);
    m_dialog = makeDialog();
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    m_net->clearRequests();

    // Run from inside exec(), because the quit's exit() only ends a running loop.
    QTimer::singleShot(0, this, [&] {
        if (trigger == u"close_")
            QTest::mouseClick(child<QToolButton>(trigger), Qt::LeftButton);
        else
            child<QAction>(trigger)->trigger();
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // The watchdog exits with 42, which fails the comparison below instead of hanging the run.
    connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(42); });
    watchdog.start(5000);
    QCOMPARE(QCoreApplication::exec(), 0);

    // Exactly one logout report. Afterwards the tray icon is gone or hidden, and so is the window.
    QCOMPARE(m_net->requestCount(kStat + u"logout"_s), 1);
    auto *icon = m_dialog->findChild<QSystemTrayIcon *>(u"trayIcon"_s);
    QVERIFY(!icon || !icon->isVisible());
    QVERIFY(!m_dialog->isVisible());
}

void TestShell::firstRunSavesSettings()
{
    GlobalSettings *settings = GlobalSettings::instance();
    m_dialog = makeDialog();
    // Connected in the same way the program reacts to settings loading, so that load() reaches the
    // dialog.
    connect(settings, &GlobalSettings::loadFinished, m_dialog.get(), &MainDialog::onSettingsLoadFinished);
    settings->load(DataFolders::settingsFilePath());
    QFile file(DataFolders::settingsFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A first run writes the settings file with first_run set to 0.
    QVERIFY(file.readAll().contains("<first_run>0</first_run>"));
    file.close();
    // Disconnected so the next load reaches only the dialog made for it.
    disconnect(settings, nullptr, m_dialog.get(), nullptr);
    // The balloon may still wait for the tray to place its icon; the window going away
    // meanwhile must not leave that wait pointing at nothing.
    m_dialog.reset();

    // The next start is no first run: it writes nothing. Its wait also lets a balloon retry that
    // outlived its window fire (and crash).
    QVERIFY(file.open(QIODevice::Append));
    file.write("<!-- left alone -->\n");
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray marked = file.readAll();
    file.close();
    // Only the in-memory settings are reset. The file, with its marker, is loaded again.
    settings->resetForTest();
    m_dialog = makeDialog();
    connect(settings, &GlobalSettings::loadFinished, m_dialog.get(), &MainDialog::onSettingsLoadFinished);
    settings->load(DataFolders::settingsFilePath());
    QVERIFY(!settings->firstRun());
    // 400 ms gives delayed saves and any pending balloon retry time to run.
    QTest::qWait(400);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), marked);
    disconnect(settings, nullptr, m_dialog.get(), nullptr);
}

void TestShell::floatingWindowActionText()
{
    GlobalSettings *settings = GlobalSettings::instance();
    m_dialog = makeDialog();
    auto *action = child<QAction>(u"actionShowFloatingWindow"_s);
    // Before the settings load, the entry offers to show the floating window.
    QCOMPARE(action->text(), u"显示浮窗"_s);
    m_dialog->onSettingsLoadFinished();
    QCOMPARE(action->text(), settings->showFloatingWindow() ? u"隐藏浮窗"_s : u"显示浮窗"_s);
    // The fresh settings from init() have the window on. A single trigger turns it off, and that
    // is written to the file at once.
    action->trigger();
    QVERIFY(!settings->showFloatingWindow());
    QCOMPARE(action->text(), u"显示浮窗"_s);
    QFile file(DataFolders::settingsFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("<showFloatingWindow>0</showFloatingWindow>"));
}

void TestShell::floatingWindowKeepsItsPlace_data()
{
    QTest::addColumn<QVariant>("saved");
    QTest::addColumn<bool>("onScreen");
    // An invalid value means the window was never moved. (5000, -3000) lies outside any screen.
    QTest::newRow("never moved") << QVariant() << true;
    QTest::newRow("on the screen") << QVariant(QPoint(100, 120)) << true;
    QTest::newRow("screen since unplugged") << QVariant(QPoint(5000, -3000)) << false;
}

// Dragged, the window comes back there at the next start, on a screen that is still there.
void TestShell::floatingWindowKeepsItsPlace()
{
    QFETCH(QVariant, saved);
    QFETCH(bool, onScreen);
    GlobalSettings *settings = GlobalSettings::instance();
    // setValue returns whether the value was stored.
    QVERIFY(settings->setValue(GlobalSettings::FloatingWindowPosition, saved));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    {
        MiniMainDialog mini;
        mini.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mini));
        // Wherever the saved place is, the window appears inside the available area. It sits
        // exactly at the saved point only when that point is on screen.
        QVERIFY(area.contains(mini.geometry()));
        if (saved.isValid() && onScreen)
            QCOMPARE(mini.pos(), saved.toPoint());
        // The place kept is the user's, not the one it was brought back to.
        QCOMPARE(settings->value(GlobalSettings::FloatingWindowPosition), saved);

        const QPoint start = mini.pos();
        // The global position is derived from the window's current place, so each event's local
        // and global points agree while the window moves.
        const auto send = [&mini](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
            QMouseEvent event(type, local, mini.pos() + local, Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(&mini, &event);
        };
        send(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
        send(QEvent::MouseMove, QPoint(-20, 30), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, QPoint(-20, 30), Qt::NoButton);
        // Pressed at (10, 10) and moved to (-20, 30), the pointer moved by (-30, 20), and the
        // window moves by the same amount.
        QCOMPARE(mini.pos(), start + QPoint(-30, 20));
        // The new place is stored as soon as the drag ends.
        QCOMPARE(settings->value(GlobalSettings::FloatingWindowPosition), QVariant(start + QPoint(-30, 20)));
    }
    // Saved, then read back from the file, so the second window is placed from disk.
    settings->flushSave();
    settings->resetForTest();
    settings->load(DataFolders::settingsFilePath());
    MiniMainDialog again;
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.pos(), settings->value(GlobalSettings::FloatingWindowPosition).toPoint());
}

void TestShell::floatingWindowClosedByWindowManager()
{
    GlobalSettings *settings = GlobalSettings::instance();
    settings->setValue(GlobalSettings::ShowFloatingWindow, true);
    m_dialog = makeDialog();
    m_dialog->onSettingsLoadFinished();
    QWidget *mini = nullptr;
    // Found by object name among the top-level windows, because the dialog does not own it as a
    // child.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == u"MiniMainDialog")
            mini = w;
    }
    QVERIFY(mini);
    QVERIFY(QTest::qWaitForWindowExposed(mini));
    auto *action = child<QAction>(u"actionShowFloatingWindow"_s);
    QCOMPARE(action->text(), u"隐藏浮窗"_s);

    // What Alt+F4 does: the window system asks the window to close.
    mini->windowHandle()->close();
    settle();
    QVERIFY(!mini->isVisible());
    // A close from the window system switches the setting off and updates the entry's text.
    QVERIFY(!settings->showFloatingWindow());
    QCOMPARE(action->text(), u"显示浮窗"_s);
    {
        // Closed before the next save: Windows cannot replace a file that is open.
        QFile file(DataFolders::settingsFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("<showFloatingWindow>0</showFloatingWindow>"));
    }

    // The menu entry brings it back.
    action->trigger();
    // The entry shows the same window again and turns the setting back on.
    QVERIFY(mini->isVisible());
    QVERIFY(settings->showFloatingWindow());
    QCOMPARE(action->text(), u"隐藏浮窗"_s);

    // Quitting closes every window: the floating window lets it happen and keeps its setting.
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    // The application accepts the quit. The floating window closes, but its setting stays on, both
    // in memory and in the file.
    QVERIFY(quit.isAccepted());
    QVERIFY(!mini->isVisible());
    QVERIFY(settings->showFloatingWindow());
    QFile after(DataFolders::settingsFilePath());
    QVERIFY(after.open(QIODevice::ReadOnly));
    QVERIFY(after.readAll().contains("<showFloatingWindow>1</showFloatingWindow>"));
}

void TestShell::firstVisitOnly_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("request");
    // The default build has no weather keys: the keyless lookup starts a refresh.
    QTest::newRow("weather page") << u"btnWeather"_s << Endpoints::ipApiLocation();
    QTest::newRow("recommendation page") << u"btnPromotion"_s << kSite + u"promotions.xml"_s;
}

void TestShell::firstVisitOnly()
{
    QFETCH(QString, button);
    QFETCH(QString, request);
    // A recommendation list that arrived is not asked for again (one that failed would be).
    m_net->setReply(kSite + u"promotions.xml"_s, "<promotions><item name=\"a\"/></promotions>");
    m_dialog = makeDialog();
    // Nothing is asked for before the page is visited.
    QCOMPARE(m_net->requestCount(request), 0);
    // Three visits, each clicking the page twice and then leaving it for the program page.
    // Together they must cause exactly one request.
    for (int visit = 0; visit < 3; ++visit) {
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(u"btnProgram"_s), Qt::LeftButton);
        settle();
    }
    QCOMPARE(m_net->requestCount(request), 1);
}

void TestShell::dragRouting_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<Qt::DropActions>("offered");
    const Qt::DropActions copyOrLink = Qt::CopyAction | Qt::LinkAction;
    // Only the program page, over its page area, takes file drops. The point (450, 20) lies in the
    // 80-pixel title strip.
    QTest::newRow("website page") << u"btnWebsite"_s << QPoint(450, 400) << false << copyOrLink;
    QTest::newRow("program page") << u"btnProgram"_s << QPoint(450, 400) << true << copyOrLink;
    // A move would let the source delete the file the list points to.
    QTest::newRow("program page, a move proposed")
        << u"btnProgram"_s << QPoint(450, 400) << true << (Qt::MoveAction | Qt::CopyAction);
    QTest::newRow("program page, over the title strip") << u"btnProgram"_s << QPoint(450, 20) << false << copyOrLink;
    QTest::newRow("calendar page") << u"btnCalendar"_s << QPoint(450, 400) << false << copyOrLink;
}

void TestShell::dragRouting()
{
    QFETCH(QString, page);
    QFETCH(QPoint, pos);
    QFETCH(bool, accepted);
    QFETCH(Qt::DropActions, offered);
    m_dialog = makeDialog();
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    QTest::mouseClick(child<QPushButton>(page), Qt::LeftButton);
    QMimeData mime;
    // The test binary's own path, a local file that is sure to exist.
    mime.setUrls({QUrl::fromLocalFile(QCoreApplication::applicationFilePath())});
    // Shift is how a user asks for a move.
    const Qt::KeyboardModifiers modifiers = offered.testFlag(Qt::MoveAction) ? Qt::ShiftModifier : Qt::NoModifier;
    QDragEnterEvent enter(pos, offered, &mime, Qt::LeftButton, modifiers);
    // Starts as not accepted, so any acceptance comes from the window's handler.
    enter.setAccepted(false);
    // Straight to the window's handler: QApplication would track a drag that is not really running.
    QObject *window = m_dialog.get();
    window->event(&enter);
    QCOMPARE(enter.isAccepted(), accepted);
    QDragMoveEvent move(pos, offered, &mime, Qt::LeftButton, modifiers);
    window->event(&move);
    QCOMPARE(move.isAccepted(), accepted);
    if (accepted) {
        // An accepted drop is always taken as a copy, even when a move was offered.
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
        QCOMPARE(move.dropAction(), Qt::CopyAction);
    }
}

// Pictures for a person to look at: set QPA_SCREENSHOT_DIR and run under a real X server.
// A language change names the main window, its menus and the tray anew, in the state they are
// in: the floating-window entry still says what choosing it does, a running check stays running.
void TestShell::languageChange()
{
    m_dialog = makeDialog();
    // The floating window is shown, so its entry reads as the hide entry while the language
    // changes.
    m_dialog->setFloatingWindowShown(true);
    // Requests are held, so the check started below is still running when the language changes.
    m_net->setHold(true);
    auto *check = child<QAction>(u"actionCheckNewVersion_"_s);
    check->trigger();
    QVERIFY(!check->isEnabled());
    auto *floating = child<QAction>(u"actionShowFloatingWindow"_s);
    MarkingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    auto removed = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
    // Delivers the language-change events that the installed translator posts.
    QCoreApplication::processEvents();
    // MarkingTranslator wraps each text it translates in «». A text seen without them was never
    // translated again.
    QCOMPARE(floating->text(), u"«隐藏浮窗»"_s);
    QCOMPARE(check->text(), u"«正在检查更新…»"_s);
    QStringList left;
    // Every action's text, and the texts under the title strip and the button row, must have gone
    // through the translator.
    for (const QAction *action : m_dialog->findChildren<QAction *>()) {
        if (MarkingTranslator::leftUntranslated(action->text()))
            left << action->objectName();
    }
    left += MarkingTranslator::untranslatedTexts(child<QWidget>(u"titleWidget_"_s));
    left += MarkingTranslator::untranslatedTexts(child<QWidget>(u"funcBtnWidget_"_s));
    QCOMPARE(left, QStringList());
    QCOMPARE(m_dialog->windowTitle(), u"«Quorvik电脑助手»"_s);
    QCOMPARE(child<QSystemTrayIcon>(u"trayIcon"_s)->toolTip(), u"«Quorvik桌面助手»"_s);
    // Back to the source language, as the program starts.
    removed.dismiss();
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::processEvents();
    QCOMPARE(floating->text(), u"隐藏浮窗"_s);
    QCOMPARE(check->text(), u"正在检查更新…"_s);
    QCOMPARE(child<QPushButton>(u"btnWebsite"_s)->text(), u"  网址导航"_s);
    // Held requests are released so cleanup() can finish the running check.
    m_net->setHold(false);
}

void TestShell::screenshots()
{
    const QString dir = qEnvironmentVariable("QPA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("QPA_SCREENSHOT_DIR not set");
    m_dialog = makeDialog();
    m_dialog->move(40, 40);
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    const QStringList buttons{u"btnWebsite"_s, u"btnProgram"_s, u"btnCalendar"_s, u"btnWeather"_s, u"btnPromotion"_s};
    for (const QString &name : buttons) {
        QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton);
        // 300 ms lets each page paint before the grab.
        QTest::qWait(300);
        // grabWindow(0) grabs the whole screen, so the picture shows the window at its place.
        const QPixmap shot = m_dialog->screen()->grabWindow(0);
        QVERIFY(shot.save(dir + u"/main_"_s + name + u".png"_s));
    }
}

QPA_TEST_MAIN(TestShell)
#include "tst_shell.moc"
