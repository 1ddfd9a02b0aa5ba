// The main window: title strip, page buttons and the five pages, and the shell around it (the
// floating window, the schedules, the start-up requests, the quit path). The tray and its menus
// (ShellTray), the release messages (ReleaseNotices), the remote website list (RemoteWebsites), the
// holiday updates (HolidayRequests), the hot keys (HotKeys) and the message of a failed save
// (SaveFailureNotice) are classes of their own. Only the shell is made at start; the window's
// widgets are built when it is first shown (MainDialogForm.cpp), each page on its first visit.
#pragma once

#include "FramelessDialog.h"
#include "MiniMainDialog.h"
#include "ScheduleMgr.h"

#include <QMenu>
#include <QPointer>
#include <QStringView>
#include <QSystemTrayIcon>

#include <array>
#include <optional>

class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class AboutDialog;
class CaptureSession;
class QUrl;
class ReleaseCheck;
class ReleaseNotices;
class RemoteWebsites;
class SaveFailureNotice;
class ShellTray;
class HotKeys;
class CalendarWidget;
class ProgramWidget;
class SettingsDialog;
class SoftwareWidget;
class WeatherWidget;
class WebsiteWidget;

class MainDialog : public FramelessDialog
{
    Q_OBJECT

public:
    explicit MainDialog(QWidget *parent = nullptr);
    ~MainDialog() override;

    // Hides a visible window, restores a minimised one, shows a hidden one.
    void toggleVisibility();
    // The program's hot keys, which the settings dialog changes.
    HotKeys *hotKeys() const { return m_hotKeys; }
    // Shows the window restored, on top and active (a later start of the program asks for it).
    void present();
    // Reads every data file again after a restore: settings, schedules, and the pages built so far
    // are built anew from the files on their next showing (at once for the page shown).
    void reloadData();
    // How long the window stays hidden before it gives back the pages it builds again quickly.
    static constexpr int kDropPagesAfterMs = 30000;
    // Gives back, while the window is hidden, the pages built from files alone (websites,
    // programs, calendar) and the closed settings dialog; each is built anew on its next showing.
    // The pages that ask the network on a visit (weather, recommendations) keep what they fetched;
    // the weather page gives back its pictures.
    void dropHiddenPages();
    // Today's automatic backup, when the settings ask for one; a failure is told once a day.
    void runAutoBackup();
    // Imports a calendar file into the schedules and shows what came of it (--import-calendar).
    void importCalendar(const QString &path);
    // At start: hidden while a tray shows the icon; shown where there is no tray, since nothing
    // else would lead to the program.
    void showInitialWindow();
    // Shows or hides the floating window, names the menu entry after it and saves the setting.
    void setFloatingWindowShown(bool shown);
    // Pops up the floating window's menu at a screen position (made on the first call).
    void showMiniMenu(const QPoint &globalPos);
    // Checks button, unchecks the other page buttons and remembers it as the current one.
    void selectPageButton(QPushButton *button);

    // Builds the title strip, the page buttons and the stack of stand-ins now; the first showing
    // does it otherwise. Idempotent.
    void ensureWindowBuilt();

    // Drags only from the bare title strip.
    int hitTest(const QPoint &globalPos) const override;
    void setVisible(bool visible) override;

    // The checked page button.
    QPushButton *selectedPageButton() const { return currentPageButton; }

public slots:
    void onWebsite();
    void onProgram();
    void onCalendar();
    void onWeather();
    void onPromotion();
    void onClose();
    void onScreenCut();
    void onSystemTrayIconActivated(QSystemTrayIcon::ActivationReason reason);
    void onSettingsLoadFinished();
    void onSearch();
    void onShowFloatingWindow();
    void onSettings();
    void onBackupData();
    // Restores a backup and reloads the data it replaced, without a restart.
    void onRestoreData();
    void onAbout();
    void onOfficalWebsite();
    void onCheckNewVersion();
    void onShowMainMenu();

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildForm();
    void buildTitleBar();
    void buildPageButtons();
    void buildStack();
    void createActions();
    // Every text of the actions, the tray and (once built) the window, in the interface language.
    void retranslateUi();
    // Names the floating-window entry after what choosing it does.
    void showFloatingEntry(bool hides);
    void connectActions();
    void connectButtons();
    // Builds the page of a stack index in place of its stand-in, once.
    void ensurePage(int index);
    // Puts a stand-in in place of the built page of a stack index (built anew on its next showing).
    void dropPage(int index);
    // The page of a stack index, null until built.
    QWidget *pageAt(int index) const;
    // At the first event-loop turn, after the floating window: the tray icon, the start-up
    // requests and the schedules.
    void finishStartup();
    void createWebsitePage();
    void createProgramPage();
    // What the page slots do: report, keep the current button checked, switch (the page's visit
    // first), and bring the window up when asked from a menu.
    void showPage(int index);

    // Stack indexes of the pages, the rows of kPages.
    enum PageIndex { kWebsitePage, kProgramPage, kCalendarPage, kWeatherPage, kSoftwarePage, kPageCount };
    // One row per page, in stack order. A sixth page is one more row (and its Part names).
    struct PageRow
    {
        QPushButton *MainDialog::*button;
        QStringView buttonName;
        const char *buttonText; // untranslated, as are entryText's
        QStringView icon;
        QAction *MainDialog::*entry; // its "打开…" entry of the tray and floating-window menus
        QStringView entryName;
        const char *entryText;
        void (MainDialog::*slot)();
        QStringView usageWord; // reported at each visit
        const char *builtMark; // start-up trace
        void (*build)(MainDialog &);
        // Runs when the page is chosen while another one is shown; null: nothing to ask.
        void (*visit)(MainDialog &);
        // Forgets the built page (and what its first visit asked) when a restore replaced its
        // files; null: the page reads no data file and stays.
        void (*forget)(MainDialog &);
    };
    static const std::array<PageRow, kPageCount> kPages;

    QPushButton *currentPageButton = nullptr;

    // Form widgets.
    QWidget *titleWidget_ = nullptr;
    QWidget *widget_ = nullptr;
    QLineEdit *searchLineEdit_ = nullptr;
    QPushButton *searchButton_ = nullptr;
    QToolButton *btnScreenCut_ = nullptr;
    QToolButton *mainMenuEntry_ = nullptr;
    QToolButton *minimize_ = nullptr;
    QToolButton *close_ = nullptr;
    QWidget *funcBtnWidget_ = nullptr;
    QPushButton *btnWebsite = nullptr;
    QPushButton *btnProgram = nullptr;
    QPushButton *btnCalendar = nullptr;
    QPushButton *btnWeather = nullptr;
    QPushButton *btnPromotion = nullptr;
    QStackedWidget *stackedWidget = nullptr;

    QAction *actionQuit_ = nullptr;
    // 同步 in the calendar page's menu, shown while a calendar account is set up.
    QAction *actionCalendarSync_ = nullptr;
    QAction *actionAbout_ = nullptr;
    QAction *actionSetting_ = nullptr;
    QAction *actionBackupData_ = nullptr;
    QAction *actionRestoreData_ = nullptr;
    QAction *actionOfficalWebsite_ = nullptr;
    QAction *actionShowWebsite_ = nullptr;
    QAction *actionScreenCut_ = nullptr;
    QAction *actionCheckNewVersion_ = nullptr;
    QAction *actionShowProgram_ = nullptr;
    QAction *actionShowCalendar_ = nullptr;
    QAction *actionShowWeather_ = nullptr;
    QAction *actionShowPromotion_ = nullptr;
    QAction *actionShowFloatingWindow = nullptr;

    // The five pages, stack indexes 0 to 4.
    WebsiteWidget *websitePage = nullptr;
    ProgramWidget *programPage = nullptr;
    CalendarWidget *calendarPage = nullptr;
    WeatherWidget *weatherPage = nullptr;
    SoftwareWidget *softwarePage = nullptr;

    // The floating-window entry reads 隐藏浮窗 (the window is shown), else 显示浮窗.
    bool m_floatingEntryHides = false;
    bool weatherPagePending = true;
    bool softwarePagePending = true;
    // Set once 退出 is chosen: replies still arriving open no window any more.
    bool m_quitting = false;
    ReleaseCheck *m_releaseCheck = nullptr;
    ReleaseNotices *m_releaseNotices = nullptr;
    RemoteWebsites *m_remoteWebsites = nullptr;
    CaptureSession *m_capture = nullptr;
    // Where the window was when last hidden; it comes back there for the rest of the run.
    std::optional<QPoint> m_lastPosition;
    QTimer *m_dropPages = nullptr;
    SettingsDialog *settingsDialog = nullptr;
    AboutDialog *aboutDialog = nullptr;
    QMenu *m_mainMenu = nullptr;
    ShellTray *m_tray = nullptr;
    // Tells of a data file that could not be saved; goes first when the window goes.
    SaveFailureNotice *m_saveFailures = nullptr;
    HotKeys *m_hotKeys = nullptr;
    MiniMainDialog m_miniDialog;
    // Handed to the calendar page; checks the schedules once a second.
    ScheduleMgr m_scheduleMgr;
};
