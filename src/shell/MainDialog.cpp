#include "MainDialog.h"

#include "AboutDialog.h"
#include "CalendarExchange.h"
#include "CalendarSyncService.h"
#include "CalendarWidget.h"
#include "CaptureSession.h"
#include "DataBackupDialogs.h"
#include "DataFolders.h"
#include "Endpoints.h"
#include "GlobalSettings.h"
#include "HolidayRequests.h"
#include "HotKeys.h"
#include "MemoryTrim.h"
#include "MyMessageBox.h"
#include "OpenFailure.h"
#include "ProgramWidget.h"
#include "ReleaseCheck.h"
#include "ReleaseNotices.h"
#include "ReminderNotifier.h"
#include "RemoteWebsites.h"
#include "SaveFailureNotice.h"
#include "ScreenCaptureDialog.h"
#include "ScreenPosition.h"
#include "SettingsDialog.h"
#include "ShellTray.h"
#include "StartupTrace.h"
#include "UsageReport.h"
#include "WeatherWidget.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

MainDialog::MainDialog(QWidget *parent)
    : FramelessDialog(parent)
    , m_scheduleMgr(this)
{
    m_tray = new ShellTray(this);
    m_capture = new CaptureSession(this);
    connect(m_tray, &ShellTray::activated, this, &MainDialog::onSystemTrayIconActivated);
    // A reminder that falls due during a capture comes above the overlay, which keeps the keyboard.
    connect(m_capture, &CaptureSession::opened, &m_scheduleMgr,
            [this] { m_scheduleMgr.setCover(m_capture->overlay()); });
    connect(m_capture, &CaptureSession::finished, &m_scheduleMgr, [this] { m_scheduleMgr.setCover(nullptr); });
    connect(&m_miniDialog, &MiniMainDialog::toggleRequested, this, &MainDialog::toggleVisibility);
    connect(&m_miniDialog, &MiniMainDialog::menuRequested, this, &MainDialog::showMiniMenu);
    connect(&m_miniDialog, &MiniMainDialog::hideRequested, this, [this] { setFloatingWindowShown(false); });

    m_saveFailures = new SaveFailureNotice(this, [this] { return m_quitting; });
    m_dropPages = new QTimer(this);
    m_dropPages->setSingleShot(true);
    m_dropPages->setInterval(kDropPagesAfterMs);
    connect(m_dropPages, &QTimer::timeout, this, &MainDialog::dropHiddenPages);

    setObjectName(u"MainDialog"_s);
    setFixedSize(900, 600);
    setAcceptDrops(true);
    // The menus need the actions now; the widgets wait for the first showing (ensureWindowBuilt).
    createActions();
    connectActions();
    m_tray->setEntries({actionShowWebsite_, actionShowProgram_, actionShowCalendar_, actionShowWeather_,
                        actionShowPromotion_, nullptr, actionShowFloatingWindow, actionScreenCut_, actionSetting_,
                        actionBackupData_, actionRestoreData_, actionAbout_, nullptr, actionCheckNewVersion_,
                        actionQuit_});
    m_hotKeys = new HotKeys(this, this);
    connect(m_hotKeys, &HotKeys::toggleRequested, this, &MainDialog::toggleVisibility);
    connect(m_hotKeys, &HotKeys::captureRequested, this, &MainDialog::onScreenCut);
    m_releaseCheck = new ReleaseCheck(this);
    m_releaseNotices = new ReleaseNotices(m_releaseCheck, actionCheckNewVersion_, this);
    m_remoteWebsites = new RemoteWebsites(this);
    new ReminderNotifier(&m_scheduleMgr, m_tray, this);
    // Calendar sync stays inert until an account is set up (its start looks at one file).
    auto *calendarSync = new CalendarSyncService(&m_scheduleMgr, QString(), this);
    actionCalendarSync_ = new QAction(this);
    actionCalendarSync_->setVisible(false);
    connect(actionCalendarSync_, &QAction::triggered, calendarSync, &CalendarSyncService::syncNow);
    connect(calendarSync, &CalendarSyncService::statusChanged, this,
            [this, calendarSync] { actionCalendarSync_->setVisible(calendarSync->hasAccount()); });
    connect(calendarSync, &CalendarSyncService::message, this,
            [this](const QString &text) { m_tray->showMessage(tr("日历同步"), text); });
    retranslateUi();
    // The floating window is the first window; the tray icon and the rest follow at once.
    QTimer::singleShot(0, this, &MainDialog::finishStartup);
}

void MainDialog::finishStartup()
{
    m_tray->show();
    // The start-up requests in this order: version check, remote website list, holiday table (the
    // reminders' workday rule reads it too, so it does not wait for the calendar page), "login".
    onCheckNewVersion();
    m_remoteWebsites->request();
    auto *holidays = new HolidayRequests(this);
    connect(holidays, &HolidayRequests::yearsAdded, this, [this] {
        if (calendarPage)
            calendarPage->refreshHolidays();
    });
    holidays->start();
    reportAction(u"login"_s);
    // Saves itself there after every change from now on.
    m_scheduleMgr.setFilePath(DataFolders::schedulesFilePath());
    m_scheduleMgr.loadSchedules(DataFolders::schedulesFilePath());
    if (auto *calendarSync = findChild<CalendarSyncService *>(QString(), Qt::FindDirectChildrenOnly)) {
        calendarSync->start();
        actionCalendarSync_->setVisible(calendarSync->hasAccount());
    }
    StartupTrace::mark("start-up requests sent");
    // After the start's own work; then at the first check of every new day.
    QTimer::singleShot(30000, this, &MainDialog::runAutoBackup);
    connect(&m_scheduleMgr, &ScheduleMgr::dayChanged, this, &MainDialog::runAutoBackup);
}

MainDialog::~MainDialog()
{
    delete m_saveFailures;
    // Normally gone with the quit path already; they have no parent to take them along.
    delete aboutDialog;
    delete settingsDialog;
}

int MainDialog::hitTest(const QPoint &globalPos) const
{
    if (!geometry().contains(globalPos))
        return HitNowhere;
    return childAt(ScreenPosition::toWindow(this, globalPos)) == titleWidget_ ? HitCaption : HitNowhere;
}

void MainDialog::onClose()
{
    // Without a tray a hidden window could only come back through the floating window or the
    // hot key, both of which the user may have turned off: closing quits then.
    if (GlobalSettings::instance()->onlyHideWhenClose() && sender() == close_ && ShellTray::available()) {
        hide();
        return;
    }
    m_quitting = true;
    m_releaseNotices->stop();
    m_remoteWebsites->stop();
    reportAction(u"logout"_s);
    m_tray->hide();
    m_capture->cancel();
    hide();
    delete aboutDialog;
    aboutDialog = nullptr;
    delete settingsDialog;
    settingsDialog = nullptr;
    m_hotKeys->releaseAll();
    QCoreApplication::quit();
}

void MainDialog::onScreenCut()
{
    reportAction(u"screencut"_s);
    // Started from this window's button it would be in the picture.
    m_capture->start(this);
}

void MainDialog::onSystemTrayIconActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger)
        toggleVisibility();
}

void MainDialog::toggleVisibility()
{
    if (isVisible() && !isMinimized()) {
        hide();
        return;
    }
    if (isVisible())
        showNormal();
    else
        show();
    activateWindow();
}

void MainDialog::present()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void MainDialog::importCalendar(const QString &path)
{
    // Shown over the main window, where the imported schedules appear on the calendar page.
    present();
    CalendarExchange::importFile(this, &m_scheduleMgr, path);
}

void MainDialog::showInitialWindow()
{
    if (ShellTray::available())
        hide();
    else
        present();
}

void MainDialog::onSettingsLoadFinished()
{
    GlobalSettings *settings = GlobalSettings::instance();
    if (settings->firstRun()) {
        // After the tray icon (finishStartup), which it points at.
        QTimer::singleShot(0, m_tray, [this] { m_tray->showFirstRunBalloon(); });
        settings->endFirstRun();
    }
    if (settings->showFloatingWindow()) {
        m_miniDialog.show();
        showFloatingEntry(true);
        StartupTrace::mark("floating window shown");
    } else {
        showFloatingEntry(false);
    }
    m_hotKeys->registerStored();
}

void MainDialog::onSearch()
{
    reportAction(u"search"_s);
    const QString text = searchLineEdit_->text();
    if (text.isEmpty()) {
        DesktopOpen::openUrl(QUrl(Endpoints::searchEngine()), OpenFailure::teller(this));
        return;
    }
    const QString query = QString::fromLatin1(QUrl::toPercentEncoding(text));
    DesktopOpen::openUrl(QUrl(Endpoints::searchEngine() + u"s?wd="_s + query, QUrl::StrictMode),
                         OpenFailure::teller(this));
}

void MainDialog::onShowFloatingWindow()
{
    setFloatingWindowShown(!GlobalSettings::instance()->showFloatingWindow());
}

void MainDialog::setFloatingWindowShown(bool shown)
{
    // Saved before the window changes: whoever sees it change (a kill, a script) finds it on disk.
    GlobalSettings::instance()->setValue(GlobalSettings::ShowFloatingWindow, shown);
    if (shown)
        m_miniDialog.show();
    else
        m_miniDialog.hide();
    showFloatingEntry(shown);
}

void MainDialog::onSettings()
{
    if (!settingsDialog) {
        settingsDialog = new SettingsDialog(m_hotKeys);
        settingsDialog->setModal(true);
        connect(settingsDialog, &SettingsDialog::backupRequested, this, &MainDialog::onBackupData);
        connect(settingsDialog, &SettingsDialog::restoreRequested, this, &MainDialog::onRestoreData);
    }
    // A new city reaches the weather page through GlobalSettings::changed.
    settingsDialog->exec();
    // Kept for the next opening, given back with the pages while the window stays hidden.
    if (!isVisible())
        m_dropPages->start();
}

void MainDialog::onBackupData()
{
    // A change still waiting to be saved belongs in the archive.
    m_scheduleMgr.flushSave();
    DataBackupDialogs::backup(settingsDialog && settingsDialog->isVisible() ? settingsDialog : nullptr);
}

void MainDialog::onRestoreData()
{
    QWidget *parent = settingsDialog && settingsDialog->isVisible() ? settingsDialog : nullptr;
    if (DataBackupDialogs::restore(parent))
        reloadData();
}

void MainDialog::reloadData()
{
    GlobalSettings *settings = GlobalSettings::instance();
    // loadFinished shows the floating window and registers the hot keys anew.
    settings->load(DataFolders::settingsFilePath());
    if (!settings->showFloatingWindow()) {
        m_miniDialog.hide();
        showFloatingEntry(false);
    }
    m_scheduleMgr.reloadSchedules(DataFolders::schedulesFilePath());
    if (!stackedWidget)
        return;
    // The pages read their files when built: back to stand-ins, rebuilt on their next showing.
    for (int index = 0; index < kPageCount; ++index) {
        QWidget *page = pageAt(index);
        if (!page || !kPages[index].forget)
            continue;
        const bool current = stackedWidget->currentWidget() == page;
        dropPage(index);
        if (current) {
            if (kPages[index].visit)
                kPages[index].visit(*this);
            ensurePage(index);
            stackedWidget->setCurrentIndex(index);
        }
    }
}

void MainDialog::dropPage(int index)
{
    QWidget *page = pageAt(index);
    const bool current = stackedWidget->currentWidget() == page;
    auto *standIn = new QWidget(stackedWidget);
    stackedWidget->insertWidget(index, standIn);
    stackedWidget->removeWidget(page);
    page->deleteLater();
    kPages[index].forget(*this);
    if (current)
        stackedWidget->setCurrentIndex(index);
}

void MainDialog::dropHiddenPages()
{
    if (isVisible())
        return;
    // Not while another window is up (an editor waits for its answer, the calendar's schedule list
    // belongs to its page, a pin or a reminder may lead back to the window): later.
    const QWidgetList windows = QApplication::topLevelWidgets();
    const bool othersShown = std::any_of(windows.cbegin(), windows.cend(), [this](const QWidget *window) {
        return window->isVisible() && window != this && window != &m_miniDialog
            && !window->inherits("QSystemTrayIconSys");
    });
    if (othersShown || QApplication::activeModalWidget()) {
        m_dropPages->start();
        return;
    }
    bool dropped = false;
    // Closed, it would keep its widgets and its window's picture all day; built anew from the
    // settings at the next opening.
    if (settingsDialog && !settingsDialog->isVisible()) {
        settingsDialog->deleteLater();
        settingsDialog = nullptr;
        dropped = true;
    }
    for (int index = 0; stackedWidget && index < kPageCount; ++index) {
        if (pageAt(index) && kPages[index].forget && !kPages[index].visit) {
            dropPage(index);
            dropped = true;
        }
    }
    // The weather page keeps what it fetched, not its pictures.
    if (weatherPage) {
        weatherPage->releasePictures();
        dropped = true;
    }
    // Once the pages are gone (deleted at the next event-loop turn), their memory goes back, with
    // the pictures Qt kept for them (backgrounds, style sheet images: read again when shown).
    if (dropped) {
        QTimer::singleShot(1000, this, [] {
            QPixmapCache::clear();
            MemoryTrim::giveBack();
        });
    }
}

void MainDialog::runAutoBackup()
{
    const QString folder = GlobalSettings::instance()->value(GlobalSettings::AutoBackupFolder).toString();
    QString error;
    if (DataBackupDialogs::backupDaily(folder, &error) || m_quitting)
        return;
    MyMessageBox box(this);
    box.showMessage(QMessageBox::Warning, tr("自动备份"), tr("今天的自动备份没有完成：%1").arg(error), QMessageBox::Ok);
}

void MainDialog::onAbout()
{
    if (!aboutDialog)
        aboutDialog = new AboutDialog(nullptr);
    aboutDialog->exec();
    if (aboutDialog && !aboutDialog->isVisible()) {
        aboutDialog->deleteLater();
        aboutDialog = nullptr;
    }
}

void MainDialog::showMiniMenu(const QPoint &globalPos)
{
    showFloatingEntry(GlobalSettings::instance()->showFloatingWindow());
    m_tray->popupFloatingMenu(&m_miniDialog, globalPos);
}

void MainDialog::onOfficalWebsite()
{
    DesktopOpen::openUrl(QUrl(Endpoints::makerSite()), OpenFailure::teller(this));
}

void MainDialog::onCheckNewVersion()
{
    // A check the user asked for always answers, even when the start-up check got nothing usable.
    m_releaseCheck->check(sender() && sender() == actionCheckNewVersion_);
}

void MainDialog::setVisible(bool visible)
{
    // QDialog centres a window at every showing unless the program itself moved it; a drag by the
    // window manager does not count, so the window would jump back to the middle. Put it back
    // where the user left it, on a screen that is still there.
    if (visible && !isVisible() && m_lastPosition)
        move(ScreenPosition::keepOnScreens(QRect(*m_lastPosition, size())));
    if (visible) {
        m_dropPages->stop();
        ensureWindowBuilt();
        ensurePage(stackedWidget->currentIndex());
    }
    FramelessDialog::setVisible(visible);
    if (!visible && stackedWidget)
        m_dropPages->start();
}

void MainDialog::hideEvent(QHideEvent *event)
{
    if (!isMinimized())
        m_lastPosition = pos();
    FramelessDialog::hideEvent(event);
}

void MainDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    FramelessDialog::changeEvent(event);
}

void MainDialog::keyPressEvent(QKeyEvent *event)
{
    // A Return that a field leaves unused (the calendar's year box, for one) would reach QDialog,
    // which clicks the default button, the search button. Only the search box's own Return searches.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    FramelessDialog::keyPressEvent(event);
}

void MainDialog::dragEnterEvent(QDragEnterEvent *event)
{
    if (programPage)
        programPage->takeDrag(this, event);
}

void MainDialog::dragMoveEvent(QDragMoveEvent *event)
{
    if (!programPage || !programPage->takeDrag(this, event))
        event->ignore();
}

void MainDialog::dropEvent(QDropEvent *event)
{
    if (programPage)
        programPage->takeDrop(this, event);
}
