// Tests of the settings and about dialogs and the floating window.
#include "AboutDialog.h"
#include "DataFolders.h"
#include "Endpoints.h"
#include "FakeNetworkAccessManager.h"
#include "GlobalHotKey.h"
#include "GlobalSettings.h"
#include "HotKeySettingEdit.h"
#include "KeyNames.h"
#include "MainDialog.h"
#include "MarkingTranslator.h"
#include "MiniMainDialog.h"
#include "PortalShortcuts.h"
#include "SettingsDialog.h"
#include "TestMain.h"
#include "TestTools.h"
#include "TrayBalloon.h"
#include "UrlRecorder.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A hot-key backend that grants every registration. Given a list, which it does not own, it
// appends the window each key is registered for, so a test can see which window owns the keys.
class AcceptingBackend : public HotKeyBackend
{
public:
    explicit AcceptingBackend(QList<WId> *windows = nullptr)
        : m_windows(windows)
    {
    }
    bool registerKey(WId window, int, int, int) override
    {
        if (m_windows)
            m_windows->append(window);
        return true;
    }
    void unregisterKey(WId, int) override {}

private:
    QList<WId> *m_windows;
};

// Refuses the virtual keys it is given, as when another program holds them.
class RefusingBackend : public HotKeyBackend
{
public:
    explicit RefusingBackend(QSet<int> refused)
        : m_refused(std::move(refused))
    {
    }
    // Fails only for virtual keys in the set. An empty set grants everything, which
    // settingsOwnKeyRefused uses so that the only clash left is with the program's own key.
    bool registerKey(WId, int, int, int virtualKey) override { return !m_refused.contains(virtualKey); }
    void unregisterKey(WId, int) override {}

private:
    QSet<int> m_refused;
};

// The raw bytes of the saved settings file, or empty when the file is missing or can't be opened.
// Tests use it to check both what was written and that nothing was.
QByteArray settingsFile()
{
    QFile file(DataFolders::settingsFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

namespace {
// The floating window of the one main window alive (a member without a Qt parent).
MiniMainDialog *floatingWindow()
{
    // The floating window has no Qt parent, so it is searched among the top-level widgets instead
    // of with findChild. qFatal aborts the run when none is found, so the null return is never
    // reached.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *mini = qobject_cast<MiniMainDialog *>(w))
            return mini;
    }
    qFatal("no floating window");
    return nullptr;
}
} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void settingsForm();
    void settingsShowsStoredChoices_data();
    void settingsShowsStoredChoices();
    void settingsCloseSaves_data();
    void settingsCloseSaves();
    void settingsRejectStoresNothing();
    void settingsReopenShowsCurrent();
    void settingsReusedFromMainWindow();
    void settingsGivenBackWhileHidden();
    void settingsHotKeyBelongsToMainWindow();
    void settingsHotKeyConflict();
    void settingsOwnKeyRefused();
    void settingsDesktopKeys_data();
    void settingsDesktopKeys();
    void settingsAutoStart_data();
    void settingsAutoStart();
    void settingsUsageReports_data();
    void settingsUsageReports();

    void aboutForm();
    void aboutQtLink();
    void aboutLogoFromAnyWorkingDirectory();
    void aboutCloseKeepsProgram();

    void miniForm();
    void miniDragWithLeftOnly_data();
    void miniDragWithLeftOnly();
    void miniDoubleClickToggles();
    void miniRightClickMenu();
    void miniIgnoresEscape();
    void miniBelowTheProgramsOwnWindows();
    void floatingWindowShownBySetting_data();
    void floatingWindowShownBySetting();
    void hideFloatingWindowWritesAtOnce();
    void miniToolTipNamesHotKey();

    void balloonKeepsOffScreenEdges_data();
    void balloonKeepsOffScreenEdges();

    void languageChange_data();
    void languageChange();

private:
    // Collects the https and http URLs opened during a test. aboutQtLink reads them, and init()
    // clears them.
    UrlRecorder m_urls{"https", "http"};
};

void TestDialogs::initTestCase()
{
    // Done once for the whole run, before any test shows key text.
    KeyNames::init();
}

// Runs before every test row. It restores default settings with no file on disk, a backend that
// grants every key, the fake network and an empty URL list, so a test that changes these does not
// leak into the next.
void TestDialogs::init()
{
    GlobalSettings::instance()->resetForTest();
    QFile::remove(DataFolders::settingsFilePath());
    GlobalHotKey::instance()->setBackend(std::make_unique<AcceptingBackend>());
    installFakeNetwork();
    m_urls.opened.clear();
}

// Checks the dialog's fixed size, frame, texts and field limits by object name. With
// WA_QuitOnClose off, closing the dialog can't end the program.
void TestDialogs::settingsForm()
{
    HotKeys keys(nullptr);
    SettingsDialog dialog(&keys);
    QCOMPARE(dialog.objectName(), u"SettingsDialog"_s);
    QCOMPARE(dialog.minimumSize(), QSize(640, 480));
    QCOMPARE(dialog.size(), QSize(640, 480));
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!dialog.testAttribute(Qt::WA_QuitOnClose));
    auto *close = dialog.findChild<QToolButton *>(u"close_"_s);
    QCOMPARE(close->toolTip(), u"关闭"_s);
    QCOMPARE(close->iconSize(), QSize(12, 12));
    QCOMPARE(dialog.findChild<QLabel *>(u"label"_s)->text(), u"关闭主窗口时："_s);
    QCOMPARE(dialog.findChild<QRadioButton *>(u"quitWhenClose_"_s)->text(), u"退出程序"_s);
    QCOMPARE(dialog.findChild<QRadioButton *>(u"hideWhenClose_"_s)->text(), u"隐藏到任务栏"_s);
    QCOMPARE(dialog.findChild<QLabel *>(u"label_3"_s)->text(), u"显示/隐藏主窗口的热键:"_s);
    QCOMPARE(dialog.findChild<QLabel *>(u"label_4"_s)->text(), u"(直接按键盘进行设置)"_s);
    auto *edit = dialog.findChild<HotKeySettingEdit *>(u"hotKeyEdit_"_s);
    QVERIFY(edit);
    QCOMPARE(edit->maxLength(), 100);
    QCOMPARE(edit->font().pointSize(), 12);
    // The background picture of the Resources folder is the window brush, decoded when first shown.
    QVERIFY(dialog.palette().brush(QPalette::Window).texture().isNull());
    dialog.show();
    QVERIFY(!dialog.palette().brush(QPalette::Window).texture().isNull());
}

// The stored key code is shown by its name, with modifiers where the key table gives them. A code
// the table lacks, whether F13 or the nonsense -5, shows empty text, and currentKey is then 0.
void TestDialogs::settingsShowsStoredChoices_data()
{
    QTest::addColumn<bool>("onlyHide");
    QTest::addColumn<int>("hotKey");
    QTest::addColumn<QString>("text");
    QTest::newRow("hide, F4") << true << int(Qt::Key_F4) << u"F4"_s;
    QTest::newRow("quit, Q") << false << int(Qt::Key_Q) << u"Shift + Ctrl + Q"_s;
    QTest::newRow("key not in table") << true << int(Qt::Key_F13) << QString();
    QTest::newRow("garbage key code") << false << -5 << QString();
}

void TestDialogs::settingsShowsStoredChoices()
{
    QFETCH(bool, onlyHide);
    QFETCH(int, hotKey);
    QFETCH(QString, text);
    GlobalSettings::instance()->setValue(GlobalSettings::OnlyHideWhenClose, onlyHide);
    GlobalSettings::instance()->setValue(GlobalSettings::HotKey, hotKey);
    HotKeys keys(nullptr);
    SettingsDialog dialog(&keys);
    dialog.show();
    QCOMPARE(dialog.findChild<QRadioButton *>(u"hideWhenClose_"_s)->isChecked(), onlyHide);
    QCOMPARE(dialog.findChild<QRadioButton *>(u"quitWhenClose_"_s)->isChecked(), !onlyHide);
    auto *edit = dialog.findChild<HotKeySettingEdit *>(u"hotKeyEdit_"_s);
    QCOMPARE(edit->text(), text);
    QCOMPARE(edit->currentKey(), text.isEmpty() ? 0 : hotKey);
}

void TestDialogs::settingsCloseSaves_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("quit") << u"quitWhenClose_"_s << QByteArray("<onlyHideWhenClose>0</onlyHideWhenClose>");
    QTest::newRow("hide") << u"hideWhenClose_"_s << QByteArray("<onlyHideWhenClose>1</onlyHideWhenClose>");
}

// Picks a close choice, presses F7 in the key field, then closes with close_. The key is in the
// file before closing. The close choice must reach the file only through the accepted close, which
// emits accepted once and hides the dialog.
void TestDialogs::settingsCloseSaves()
{
    QFETCH(QString, choice);
    QFETCH(QByteArray, expected);
    HotKeys keys(nullptr);
    SettingsDialog dialog(&keys);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.show();
    QTest::mouseClick(dialog.findChild<QRadioButton *>(choice), Qt::LeftButton);
    QTest::keyClick(dialog.findChild<HotKeySettingEdit *>(u"hotKeyEdit_"_s), Qt::Key_F7);
    // The captured key is kept at once (it works from now on); the other choices wait for 关闭.
    QVERIFY(settingsFile().contains("<showHideHotKey>16777270</showHideHotKey>"));
    // Before closing, the quit choice must not be in the file yet. The hide row is let through
    // because hide is the default and may be written together with the key.
    QVERIFY(!settingsFile().contains(expected) || choice == u"hideWhenClose_");
    QTest::mouseClick(dialog.findChild<QToolButton *>(u"close_"_s), Qt::LeftButton);
    QCOMPARE(accepted.size(), 1);
    QVERIFY(!dialog.isVisible());
    const QByteArray file = settingsFile();
    QVERIFY2(file.contains(expected), file.constData());
    QVERIFY(file.contains("<showHideHotKey>16777270</showHideHotKey>"));
    QCOMPARE(GlobalSettings::instance()->onlyHideWhenClose(), choice == u"hideWhenClose_");
}

// reject leaves the file unwritten and the in-memory setting at its default of hiding on close.
void TestDialogs::settingsRejectStoresNothing()
{
    HotKeys keys(nullptr);
    SettingsDialog dialog(&keys);
    dialog.show();
    QTest::mouseClick(dialog.findChild<QRadioButton *>(u"quitWhenClose_"_s), Qt::LeftButton);
    dialog.reject();
    QVERIFY(settingsFile().isEmpty());
    QVERIFY(GlobalSettings::instance()->onlyHideWhenClose());
}

// The same dialog object is shown again after reject. It must read the settings anew rather than
// keep the quit choice that was clicked but never saved.
void TestDialogs::settingsReopenShowsCurrent()
{
    HotKeys keys(nullptr);
    SettingsDialog dialog(&keys);
    dialog.show();
    auto *quit = dialog.findChild<QRadioButton *>(u"quitWhenClose_"_s);
    QTest::mouseClick(quit, Qt::LeftButton);
    QVERIFY(quit->isChecked());
    dialog.reject();
    dialog.show();
    // The discarded choice is not shown again.
    QVERIFY(!quit->isChecked());
    QVERIFY(dialog.findChild<QRadioButton *>(u"hideWhenClose_"_s)->isChecked());
}

// The settings action opens the dialog modally and blocks, so the checks run in a zero-delay timer
// that fires inside the modal loop and closes the dialog. Both rounds must get the same dialog,
// and the change made in the second round must be saved.
void TestDialogs::settingsReusedFromMainWindow()
{
    MainDialog main;
    SettingsDialog *first = nullptr;
    for (int round = 0; round < 2; ++round) {
        // Queued before trigger(). It runs once the modal loop spins, when the dialog is the
        // active modal widget.
        QTimer::singleShot(0, &main, [&] {
            auto *dialog = qobject_cast<SettingsDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QVERIFY(dialog->isModal());
            if (!first)
                first = dialog;
            QCOMPARE(dialog, first);
            // A choice changed in the reused dialog is saved when it closes.
            if (round == 1)
                QTest::mouseClick(dialog->findChild<QRadioButton *>(u"quitWhenClose_"_s), Qt::LeftButton);
            QTest::mouseClick(dialog->findChild<QToolButton *>(u"close_"_s), Qt::LeftButton);
        });
        main.findChild<QAction *>(u"actionSetting_"_s)->trigger();
    }
    QVERIFY(first);
    QVERIFY(settingsFile().contains("<onlyHideWhenClose>0</onlyHideWhenClose>"));
}

// After the first round, dropHiddenPages lets the main window delete its hidden settings dialog.
// The QPointer turns null once it is gone, and QTRY waits in case the deletion goes through the
// event loop. The next trigger must build a new dialog that reads the quit choice the first one
// saved.
void TestDialogs::settingsGivenBackWhileHidden()
{
    MainDialog main;
    QPointer<SettingsDialog> first;
    for (int round = 0; round < 2; ++round) {
        QTimer::singleShot(0, &main, [&] {
            auto *dialog = qobject_cast<SettingsDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            if (round == 0) {
                first = dialog;
                QTest::mouseClick(dialog->findChild<QRadioButton *>(u"quitWhenClose_"_s), Qt::LeftButton);
            } else {
                // Built anew, from what the first one saved.
                QVERIFY(dialog != first.data());
                QVERIFY(dialog->findChild<QRadioButton *>(u"quitWhenClose_"_s)->isChecked());
            }
            QTest::mouseClick(dialog->findChild<QToolButton *>(u"close_"_s), Qt::LeftButton);
        });
        main.findChild<QAction *>(u"actionSetting_"_s)->trigger();
        if (round == 0) {
            QVERIFY(first);
            main.dropHiddenPages();
            QTRY_VERIFY(!first);
        }
    }
}

// Records the windows that keys are registered for. The single registration caused by pressing K
// must be for the main window's native handle, because the dialog works on the main window's
// HotKeys.
void TestDialogs::settingsHotKeyBelongsToMainWindow()
{
    QList<WId> windows;
    GlobalHotKey::instance()->setBackend(std::make_unique<AcceptingBackend>(&windows));
    MainDialog main;
    SettingsDialog dialog(main.hotKeys());
    dialog.show();
    QTest::keyClick(dialog.findChild<HotKeySettingEdit *>(u"hotKeyEdit_"_s), Qt::Key_K);
    QCOMPARE(windows, QList<WId>{main.winId()});
    // The program's one owner of the keys: neither the dialog nor its fields make their own.
    QVERIFY(dialog.findChildren<HotKeys *>().isEmpty());
}

// The columns hold the portal state, the key the desktop reports for show-hide (empty for none),
// the expected note and whether the change button shows. Without a portal, the note tells the user
// to add the shortcuts by hand with the program's command-line options.
void TestDialogs::settingsDesktopKeys_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("showHide");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("changeable");
    const QString byHand = u"本桌面不为程序绑定热键，请在桌面的键盘设置中添加快捷键：\n"
                           u"显示主窗口 QuorvikPcAssist --show\n截图 QuorvikPcAssist --capture"_s;
    QTest::newRow("no portal (GNOME 46, sway, Treeland)")
        << int(PortalShortcuts::State::Unavailable) << QString() << byHand << false;
    QTest::newRow("asking") << int(PortalShortcuts::State::Asking) << QString() << u"正在向桌面申请热键……"_s << false;
    QTest::newRow("bound") << int(PortalShortcuts::State::Bound) << u"Shift+Ctrl+K"_s
                           << u"热键由桌面绑定：显示/隐藏主窗口 Shift+Ctrl+K，截图 未设置"_s << true;
    QTest::newRow("bound without a key") << int(PortalShortcuts::State::Bound) << QString()
                                         << u"热键由桌面绑定：显示/隐藏主窗口 未设置，截图 未设置"_s << true;
}

void TestDialogs::settingsDesktopKeys()
{
    QFETCH(int, state);
    QFETCH(QString, showHide);
    QFETCH(QString, text);
    QFETCH(bool, changeable);
    if (QSysInfo::productType() == u"windows"_s)
        QSKIP("desktop-bound keys are a Wayland session's, never Windows'");
    // A Wayland session: the desktop binds the keys. The X11 grab is refused there.
    qputenv("WAYLAND_DISPLAY", "wayland-test");
    // The guard clears the variable however the test ends, including an early return from a failed
    // check.
    auto restore = qScopeGuard([] { qunsetenv("WAYLAND_DISPLAY"); });
    // The refused virtual key makes the program's own grab fail, as the comment above describes
    // for such a session.
    GlobalHotKey::instance()->setBackend(std::make_unique<RefusingBackend>(QSet<int>{0x73}));
    PortalShortcuts *portal = PortalShortcuts::instance();
    // Triggers are keyed by the id show-hide. An empty key column gives no triggers at all, which
    // the note shows as 未设置.
    portal->setTriggers(showHide.isEmpty() ? QHash<QString, QString>()
                                           : QHash<QString, QString>{{u"show-hide"_s, showHide}});
    portal->setState(PortalShortcuts::State(state));
    MainDialog main;
    // Called by hand so the main window acts on the loaded settings. The conflict checks and the
    // floating-window checks depend on it.
    main.onSettingsLoadFinished();
    SettingsDialog dialog(main.hotKeys());
    dialog.show();
    auto *note = dialog.findChild<QLabel *>(u"desktopKeysText_"_s);
    QVERIFY(note);
    QCOMPARE(note->text(), text);
    QCOMPARE(dialog.findChild<QPushButton *>(u"desktopKeysChange_"_s)->isVisibleTo(&dialog), changeable);
    // The key fields give way, and no refusal is shown for a key the desktop binds.
    for (const QString &name : {u"hotKeyEdit_"_s, u"captureKeyEdit_"_s, u"hotKeyConflict_"_s, u"captureKeyConflict_"_s})
        QVERIFY2(!dialog.findChild<QWidget *>(name)->isVisibleTo(&dialog), qPrintable(name));
    // When QPA_SCREENSHOTS is set, a picture of each state is saved to that folder, named by the
    // state's number.
    if (!qEnvironmentVariableIsEmpty("QPA_SCREENSHOTS"))
        dialog.grab().save(qEnvironmentVariable("QPA_SCREENSHOTS") + u"/settings-desktop-keys-"_s
                           + QString::number(state) + u".png"_s);
    // The note follows what the desktop says while the dialog is open.
    portal->setState(PortalShortcuts::State::Unavailable);
    QVERIFY(note->text().contains(u"QuorvikPcAssist --capture"_s));
}

// F4, the default, fails at start, so the label shows and the field still reads F4. Pressing F4
// again fails again. F9 succeeds and hides the label. B is refused, the label returns and the
// field keeps showing F9. Pressing F9 takes it back. After reject and show, the label is hidden.
void TestDialogs::settingsHotKeyConflict()
{
    // Another program holds F4 (the default) and Ctrl+Shift+B.
    GlobalHotKey::instance()->setBackend(std::make_unique<RefusingBackend>(QSet<int>{0x73, 0x42}));
    MainDialog main;
    main.onSettingsLoadFinished();
    SettingsDialog dialog(main.hotKeys());
    dialog.show();
    auto *edit = dialog.findChild<HotKeySettingEdit *>(u"hotKeyEdit_"_s);
    auto *conflict = dialog.findChild<QLabel *>(u"hotKeyConflict_"_s);
    QCOMPARE(conflict->text(), u"该热键已被其他程序占用"_s);
    // isVisibleTo the dialog depends only on the label's own shown state inside the dialog, not on
    // whether the window is mapped.
    const auto shown = [&] { return conflict->isVisibleTo(&dialog); };
    // Refused at start: said at once, next to the key that failed.
    QVERIFY(shown());
    QCOMPARE(edit->text(), u"F4"_s);
    QTest::keyClick(edit, Qt::Key_F4); // still taken
    QVERIFY(shown());
    QTest::keyClick(edit, Qt::Key_F9);
    QVERIFY(!shown());
    QCOMPARE(edit->text(), u"F9"_s);
    QTest::keyClick(edit, Qt::Key_B);
    QVERIFY(shown());
    QCOMPARE(edit->text(), u"F9"_s);
    // F9 was given up for the refused B; pressing it again takes it back.
    QTest::keyClick(edit, Qt::Key_F9);
    QVERIFY(!shown());
    QVERIFY(main.hotKeys()->isRegistered(HotKeys::ShowHide));
    dialog.reject();
    dialog.show();
    QVERIFY(!shown());
}

// The capture key pressed in the show/hide field (and the other way round): the working key is
// kept and the message names the program's own key, not another program.
void TestDialogs::settingsOwnKeyRefused()
{
    // With nothing refused, the only clash left is with the capture key F7, which is stored for
    // this test. The guard below clears that key whatever happens.
    GlobalHotKey::instance()->setBackend(std::make_unique<RefusingBackend>(QSet<int>{}));
    GlobalSettings::instance()->setValue(GlobalSettings::CaptureHotKey, int(Qt::Key_F7));
    const auto restore = qScopeGuard(
        [] { GlobalSettings::instance()->setValue(GlobalSettings::CaptureHotKey, QVariant()); });
    MainDialog main;
    main.onSettingsLoadFinished();
    SettingsDialog dialog(main.hotKeys());
    dialog.show();
    auto *edit = dialog.findChild<HotKeySettingEdit *>(u"hotKeyEdit_"_s);
    auto *conflict = dialog.findChild<QLabel *>(u"hotKeyConflict_"_s);
    QTest::keyClick(edit, Qt::Key_F9);
    QVERIFY(main.hotKeys()->isRegistered(HotKeys::ShowHide));
    // F7 already serves as the capture key. The field must keep F9, which stays registered, and
    // the label must name the capture key rather than another program.
    QTest::keyClick(edit, Qt::Key_F7);
    QVERIFY(conflict->isVisibleTo(&dialog));
    QCOMPARE(conflict->text(), u"该热键已用于截图"_s);
    QCOMPARE(edit->text(), u"F9"_s);
    QVERIFY(main.hotKeys()->isRegistered(HotKeys::ShowHide));
    QCOMPARE(main.hotKeys()->key(HotKeys::ShowHide), int(Qt::Key_F9));
    // A key of another program's is told as before.
    QTest::keyClick(edit, Qt::Key_F10);
    QVERIFY(!conflict->isVisibleTo(&dialog));
    QCOMPARE(conflict->text(), u"该热键已被其他程序占用"_s);
}

void TestDialogs::settingsAutoStart_data()
{
    QTest::addColumn<bool>("blocked");
    QTest::newRow("switched on and off") << false;
    QTest::newRow("folder blocked") << true;
}

// Points XDG_CONFIG_HOME and XDG_CONFIG_DIRS at empty temporary folders, so the autostart entry
// lands in a known place and no system-wide entry counts. The guard restores the variables. In the
// blocked row, a plain file named autostart takes the folder's place, so writing the entry must
// fail.
void TestDialogs::settingsAutoStart()
{
#ifdef Q_OS_WIN
    QSKIP("the switch is the user's own Run key here, which tst_autostart covers and restores");
#endif
    QFETCH(bool, blocked);
    QTemporaryDir config;
    QTemporaryDir system;
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_CONFIG_HOME", configHome);
        qunsetenv("XDG_CONFIG_DIRS");
    });
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", system.path().toLocal8Bit());
    const QString entry = config.path() + u"/autostart/quorvik-pc-assist.desktop"_s;
    if (blocked) {
        // Opening it WriteOnly creates an empty file, and the QFile closes it at the end of the
        // block.
        QFile file(config.path() + u"/autostart"_s);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    HotKeys keys(nullptr);
    SettingsDialog dialog(&keys);
    dialog.show();
    auto *box = dialog.findChild<QCheckBox *>(u"autoStart_"_s);
    auto *error = dialog.findChild<QLabel *>(u"autoStartError_"_s);
    QCOMPARE(box->text(), u"开机时自动启动"_s);
    QVERIFY(!box->isChecked());
    QVERIFY(!error->isVisibleTo(&dialog));

    QTest::mouseClick(box, Qt::LeftButton);
    // The box shows what the desktop will do, and a failure is said where it happened.
    QCOMPARE(box->isChecked(), !blocked);
    QCOMPARE(QFile::exists(entry), !blocked);
    QCOMPARE(error->isVisibleTo(&dialog), blocked);
    // After reject and show, the box reflects what is on disk and the error is cleared. In the
    // blocked row that means unchecked.
    dialog.reject();
    dialog.show();
    QCOMPARE(box->isChecked(), !blocked);
    QVERIFY(!error->isVisibleTo(&dialog));
    if (!blocked) {
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!box->isChecked());
        QVERIFY(!QFile::exists(entry));
    }
}

void TestDialogs::settingsUsageReports_data()
{
    QTest::addColumn<bool>("site");
    QTest::newRow("maker's site") << true;
    // Nothing is sent, so there is nothing to switch.
    QTest::newRow("no maker's site") << false;
}

// Without a maker site, the box is hidden and nothing more is checked. Otherwise it starts
// checked. A click turns the setting off at once, and a flush, reset and load from the file reads
// false back.
void TestDialogs::settingsUsageReports()
{
    QFETCH(bool, site);
    // qpaUseTestMakerSite puts the test maker site back whichever row ran.
    const auto restore = qScopeGuard([] { qpaUseTestMakerSite(); });
    if (!site)
        Endpoints::setMakerSiteForTest(QString());
    GlobalSettings *settings = GlobalSettings::instance();
    HotKeys keys(nullptr);
    SettingsDialog dialog(&keys);
    dialog.show();
    auto *box = dialog.findChild<QCheckBox *>(u"usageReports_"_s);
    QCOMPARE(box->text(), u"发送匿名使用统计"_s);
    QCOMPARE(box->isVisibleTo(&dialog), site);
    if (!site)
        return;
    QVERIFY(box->isChecked());
    // Applied at once and kept: the next start reads it back.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    QCOMPARE(settings->value(GlobalSettings::SendUsageReports), QVariant(false));
    settings->flushSave();
    settings->resetForTest();
    settings->load(DataFolders::settingsFilePath());
    QCOMPARE(settings->value(GlobalSettings::SendUsageReports), QVariant(false));
    dialog.reject();
    dialog.show();
    QVERIFY(!box->isChecked());
}

// Checks the name, the minimum size, that closing does not quit, the version text, and that the
// three info labels are filled, without fixing what they say.
void TestDialogs::aboutForm()
{
    AboutDialog dialog;
    QCOMPARE(dialog.objectName(), u"AboutDialog"_s);
    QCOMPARE(dialog.minimumSize(), QSize(640, 480));
    QVERIFY(!dialog.testAttribute(Qt::WA_QuitOnClose));
    QCOMPARE(dialog.findChild<QLabel *>(u"version"_s)->text(), u"Quorvik桌面助手 2.0.0.2"_s);
    QCOMPARE(dialog.findChild<QLabel *>(u"label_3"_s)->text(), u"让你的电脑更快一些！"_s);
    for (const char *name : {"label_4", "label_5", "label_6"})
        QVERIFY(!dialog.findChild<QLabel *>(QString::fromLatin1(name))->text().isEmpty());
    const QString thanks = dialog.findChild<QLabel *>(u"label_7"_s)->text();
    QVERIFY(thanks.startsWith(u"本软件基于优秀的开源软件"_s));
    QVERIFY(thanks.endsWith(u"开发，由衷感谢!"_s));
}

void TestDialogs::aboutQtLink()
{
    AboutDialog dialog;
    auto *label = dialog.findChild<QLabel *>(u"label_7"_s);
    QVERIFY(label->openExternalLinks());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Click the middle of "Qt", which follows the prefix in the label's left-aligned line.
    const QFontMetrics metrics(label->font());
    const int x = label->contentsRect().left() + metrics.horizontalAdvance(u"本软件基于优秀的开源软件"_s)
        + metrics.horizontalAdvance(u"Qt"_s) / 2;
    const QPoint pos(x, label->height() / 2);
    QTest::mouseMove(label, pos);
    QTest::mousePress(label, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(label, Qt::LeftButton, {}, pos);
    QCOMPARE(m_urls.opened.size(), 1);
    QCOMPARE(m_urls.opened.first().host(), u"www.qt.io"_s);
    QVERIFY(dialog.isVisible());
}

void TestDialogs::aboutLogoFromAnyWorkingDirectory()
{
    // Started from a menu or at login, the working directory is anything but the program's folder.
    QTemporaryDir elsewhere;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    // Only construction runs in the other folder, so the pixmap must already be set when the
    // constructor returns.
    AboutDialog dialog;
    QDir::setCurrent(previous);
    QVERIFY(!dialog.findChild<QLabel *>(u"label_2"_s)->pixmap().isNull());
}

void TestDialogs::aboutCloseKeepsProgram()
{
    AboutDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *close = dialog.findChild<QToolButton *>(u"close_"_s);
    // The about dialog must be the only visible top-level window. Qt quits when the last such
    // window closes, unless the window opts out.
    QCOMPARE(QpaTest::visibleTopLevelWindows(), 1);
    QVERIFY(!QpaTest::quitsEventLoop([close] { QTest::mouseClick(close, Qt::LeftButton); }));
    QVERIFY(!dialog.isVisible());
}

// Checks a free-standing floating window. It must be frameless, stay on top, be a Tool window with
// a translucent background, be 80 pixels high and 80 to 96 wide, and start hidden. It is placed at
// x = screen width − 150 and y = half the screen height. On a 1920×1080 screen that is (1770,
// 540).
void TestDialogs::miniForm()
{
    MainDialog main;
    auto *mini = main.findChild<MiniMainDialog *>();
    QVERIFY(!mini); // not a Qt child: the floating window has no parent
    MiniMainDialog dialog;
    QCOMPARE(dialog.objectName(), u"MiniMainDialog"_s);
    QCOMPARE(dialog.toolTip(), u"Quorvik桌面助手"_s);
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(dialog.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(dialog.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(dialog.width() >= 80 && dialog.width() <= 96);
    QCOMPARE(dialog.height(), 80);
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(dialog.pos(), QPoint(desktop.width() - 150, desktop.height() / 2));
    QVERIFY(!dialog.isVisible());
}

// While one of the program's windows is in use (the main window with its search list), the
// floating window does not stay above it; once none is, it is above everything again.
void TestDialogs::miniBelowTheProgramsOwnWindows()
{
    // A plain QWidget of the same program is made active. While it is, the native flags of the
    // floating window must lose WindowStaysOnTopHint, and they must regain it once focus leaves
    // that widget. QTRY waits for the activation events.
    MiniMainDialog mini;
    mini.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mini));
    const auto onTop = [&mini] { return mini.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint); };
    QVERIFY(onTop());
    QWidget window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_VERIFY(!onTop());
    // The user turns to it (or to another program): above everything again.
    mini.activateWindow();
    QTRY_VERIFY(QGuiApplication::focusWindow() != window.windowHandle());
    QTRY_VERIFY(onTop());
}

void TestDialogs::miniDragWithLeftOnly_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("moves");
    QTest::newRow("left") << int(Qt::LeftButton) << true;
    QTest::newRow("right") << int(Qt::RightButton) << false;
    QTest::newRow("middle") << int(Qt::MiddleButton) << false;
}

// The move event carries b as the held button and NoButton as the changing one, as during a real
// drag. Only with the left button held must the window follow the mouse's offset of (−200, 50).
void TestDialogs::miniDragWithLeftOnly()
{
    QFETCH(int, button);
    QFETCH(bool, moves);
    MiniMainDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QPoint start = dialog.pos();
    const QPoint local(10, 10);
    const Qt::MouseButton b = Qt::MouseButton(button);
    QMouseEvent press(QEvent::MouseButtonPress, local, dialog.mapToGlobal(local), b, b, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &press);
    const QPoint target = dialog.mapToGlobal(local) + QPoint(-200, 50);
    QMouseEvent move(QEvent::MouseMove, dialog.mapFromGlobal(target), target, Qt::NoButton, b, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &move);
    QCOMPARE(dialog.pos(), moves ? start + QPoint(-200, 50) : start);
}

// The main window starts hidden. A left double-click shows it, a right one changes nothing, and a
// second left one hides it again.
void TestDialogs::miniDoubleClickToggles()
{
    MainDialog main;
    // Constructing the main window creates the floating window, which floatingWindow() then finds
    // among the top-level widgets.
    MiniMainDialog &dialog = *floatingWindow();
    dialog.show();
    QTest::mouseDClick(&dialog, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(main.isVisible());
    QTest::mouseDClick(&dialog, Qt::RightButton, {}, QPoint(10, 10));
    QVERIFY(main.isVisible());
    QTest::mouseDClick(&dialog, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!main.isVisible());
}

// Emitting customContextMenuRequested opens the menu as a right click would. The menu is only made
// at that point, as a child of the floating window named miniMenu. Its actions are compared in
// order, with separators written as -, and the menu is hidden afterwards.
void TestDialogs::miniRightClickMenu()
{
    MainDialog main;
    main.onSettingsLoadFinished();
    MiniMainDialog *mini = floatingWindow();
    // Already shown, because onSettingsLoadFinished shows it under the default setting.
    QVERIFY(mini->isVisible());
    QVERIFY(!mini->findChild<QMenu *>());
    emit mini->customContextMenuRequested(QPoint(5, 5));
    auto *menu = mini->findChild<QMenu *>(u"miniMenu"_s);
    QVERIFY(menu);
    QCOMPARE(menu->parent(), mini);
    QVERIFY(menu->isVisible());
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << (a->isSeparator() ? u"-"_s : a->text());
    QCOMPARE(texts,
             (QStringList{u"打开网址导航"_s, u"打开常用软件"_s, u"打开日程日历"_s, u"打开天气预报"_s, u"打开好软推荐"_s,
                          u"-"_s, u"隐藏浮窗"_s, u"屏幕截图"_s, u"设置"_s, u"备份数据…"_s, u"恢复数据…"_s, u"关于"_s,
                          u"-"_s, u"检查更新"_s, u"退出"_s}));
    menu->hide();
}

void TestDialogs::miniIgnoresEscape()
{
    MiniMainDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
}

void TestDialogs::floatingWindowShownBySetting_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

// In the off row, the setting is stored false in memory and the file is removed, so only the
// in-memory value decides. The floating window must then stay hidden, and the action must offer to
// show it.
void TestDialogs::floatingWindowShownBySetting()
{
    QFETCH(bool, shown);
    if (!shown) {
        GlobalSettings::instance()->setValue(GlobalSettings::ShowFloatingWindow, false);
        QFile::remove(DataFolders::settingsFilePath());
    }
    MainDialog main;
    main.onSettingsLoadFinished();
    bool visible = false;
    for (QWidget *w : QApplication::topLevelWidgets())
        visible |= qobject_cast<MiniMainDialog *>(w) && w->isVisible();
    QCOMPARE(visible, shown);
    QCOMPARE(main.findChild<QAction *>(u"actionShowFloatingWindow"_s)->text(), shown ? u"隐藏浮窗"_s : u"显示浮窗"_s);
}

// The file is removed after loading, so the checks see only what the action writes. Each trigger
// must write the new state straight away, without a close or a flush, and flip the action's text
// between hide and show.
void TestDialogs::hideFloatingWindowWritesAtOnce()
{
    MainDialog main;
    main.onSettingsLoadFinished();
    QFile::remove(DataFolders::settingsFilePath());
    auto *action = main.findChild<QAction *>(u"actionShowFloatingWindow"_s);
    QCOMPARE(action->text(), u"隐藏浮窗"_s);
    action->trigger();
    QVERIFY(settingsFile().contains("<showFloatingWindow>0</showFloatingWindow>"));
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!(qobject_cast<MiniMainDialog *>(w) && w->isVisible()));
    QCOMPARE(action->text(), u"显示浮窗"_s);
    action->trigger();
    QVERIFY(settingsFile().contains("<showFloatingWindow>1</showFloatingWindow>"));
}

// Each ToolTip event rebuilds the tip from the current key setting, so changing the key and
// sending the event again gives the new text. WA_AlwaysShowToolTips lets tips appear even when the
// window is not active.
void TestDialogs::miniToolTipNamesHotKey()
{
    MiniMainDialog dialog;
    QVERIFY(dialog.testAttribute(Qt::WA_AlwaysShowToolTips));
    GlobalSettings::instance()->setValue(GlobalSettings::HotKey, Qt::Key_F4);
    QHelpEvent help(QEvent::ToolTip, QPoint(10, 10), dialog.mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(&dialog, &help);
    QCOMPARE(dialog.toolTip(), u"Quorvik桌面助手\n显示/隐藏主窗口：F4"_s);
    GlobalSettings::instance()->setValue(GlobalSettings::HotKey, Qt::Key_Q);
    QCoreApplication::sendEvent(&dialog, &help);
    QCOMPARE(dialog.toolTip(), u"Quorvik桌面助手\n显示/隐藏主窗口：Shift + Ctrl + Q"_s);
}

// Each row holds the icon's rectangle and the screen's working area. The rows cover a bottom
// panel, a top panel and a second screen starting at x 1920.
void TestDialogs::balloonKeepsOffScreenEdges_data()
{
    QTest::addColumn<QRect>("icon");
    QTest::addColumn<QRect>("area");
    // tint2 at the bottom: the working area ends above the panel, the icon sits in the panel.
    const QRect aboveBottomPanel(0, 0, 1280, 770);
    QTest::newRow("icon at the right end of a bottom panel") << QRect(1244, 774, 24, 24) << aboveBottomPanel;
    QTest::newRow("icon in the middle of a bottom panel") << QRect(628, 774, 24, 24) << aboveBottomPanel;
    QTest::newRow("icon at the left end of a bottom panel") << QRect(2, 774, 24, 24) << aboveBottomPanel;
    QTest::newRow("icon at the right end of a top panel") << QRect(1250, 3, 24, 24) << QRect(0, 30, 1280, 770);
    QTest::newRow("second screen") << QRect(3000, 1050, 24, 24) << QRect(1920, 0, 1280, 1050);
}

// placement returns the top-left corner for a 300×80 balloon. The balloon must lie inside the area
// shrunk by kMargin on every side and must not cover the icon. With the icon at y 774 and the area
// ending at 770, it must end above 770 − kMargin, and its centre must stay within 80 pixels of the
// icon's centre at 786.
void TestDialogs::balloonKeepsOffScreenEdges()
{
    QFETCH(QRect, icon);
    QFETCH(QRect, area);
    const QSize size(300, 80);
    const QRect balloon(TrayBalloon::placement(icon, size, area), size);
    const QRect inner = area.adjusted(TrayBalloon::kMargin, TrayBalloon::kMargin, -TrayBalloon::kMargin,
                                      -TrayBalloon::kMargin);
    QVERIFY2(inner.contains(balloon), qPrintable(u"%1,%2"_s.arg(balloon.x()).arg(balloon.y())));
    QVERIFY(!balloon.intersects(icon));
    // Next to the icon: it points at it from above (bottom panel) or below (top panel).
    QVERIFY(qAbs(balloon.center().y() - icon.center().y()) < 80);
}

void TestDialogs::languageChange_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("settings") << u"settings"_s;
    QTest::newRow("floating window") << u"floating"_s;
}

// A language change names everything a window shows anew, while it is open (the other windows:
// tst_languages); the settings keep their key fields above each other and the conflict message
// under them.
void TestDialogs::languageChange()
{
    QFETCH(QString, window);
    MainDialog main;
    main.onSettingsLoadFinished();
    std::unique_ptr<QWidget> owned;
    // The floating window is the default choice. The settings row replaces it with a dialog that
    // the unique_ptr deletes at the end.
    QWidget *shown = floatingWindow();
    if (window == u"settings")
        owned = std::make_unique<SettingsDialog>(main.hotKeys());
    if (owned)
        shown = owned.get();
    shown->show();
    const QWidget *data = shown->findChild<QWidget *>(u"weatherCity_"_s);
    // The source texts, which the check below must no longer find.
    QVERIFY(!MarkingTranslator::untranslatedTexts(shown, data).isEmpty());
    MarkingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Declared after the translator, so the guard runs first and removes the translator before it
    // is destroyed, whatever check fails.
    const auto removed = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
    QCoreApplication::processEvents();
    QCOMPARE(MarkingTranslator::untranslatedTexts(shown, data), QStringList());
    QVERIFY(shown->windowTitle().startsWith(u'«'));
    if (window == u"settings") {
        auto *edit = QpaTest::child<QWidget>(shown, u"hotKeyEdit_"_s);
        // QTRY waits for the layout to settle after the new texts change sizes. Both key fields
        // and the conflict label must then share one x.
        QTRY_COMPARE(QpaTest::child<QWidget>(shown, u"captureKeyEdit_"_s)->x(), edit->x());
        QCOMPARE(QpaTest::child<QLabel>(shown, u"hotKeyConflict_"_s)->x(), edit->x());
        QVERIFY(QpaTest::child<QLabel>(shown, u"caption_"_s)->text().startsWith(u'«'));
    }
    if (window == u"floating")
        QVERIFY(shown->toolTip().startsWith(u'«'));
}

QPA_TEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
