// The main window's form and its pages: the widget tree, built on the first showing; the actions;
// the table of the five pages, which drives their buttons, menu entries, building and visits.
#include "MainDialog.h"

#include "ButtonStyle.h"
#include "CalendarWidget.h"
#include "DataFolders.h"
#include "Endpoints.h"
#include "ProgramFont.h"
#include "ProgramTableWidget.h"
#include "ProgramWidget.h"
#include "QuickSearch.h"
#include "ReleaseNotices.h"
#include "RemoteWebsites.h"
#include "ShellTray.h"
#include "SoftwareWidget.h"
#include "StartupTrace.h"
#include "UsageReport.h"
#include "WeatherWidget.h"
#include "WebsiteWidget.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The button is a fixed 38 by 39 pixels and shows a square icon of iconSize a side; for example,
// the close button passes 12 and the menu entry passes 18.
QToolButton *makeTitleButton(QWidget *parent, const QString &name, const QString &icon, int iconSize)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setFixedSize(38, 39);
    button->setAutoRaise(true);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(iconSize, iconSize));
    return button;
}

QPushButton *makePageButton(QWidget *parent, const QString &name, const QString &icon)
{
    // The style is built once, on the first call, and the same sheet is then given to every page
    // button.
    static const QString style = ButtonStyle::highlighted(u"QPushButton"_s, u"165, 225, 253"_s, u"165, 225, 253"_s);
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setFont(ProgramFont::sans(14));
    button->setIconSize(QSize(33, 32));
    button->setIcon(QIcon(icon));
    button->setStyleSheet(style);
    // Expanding in both directions makes the page buttons and splitters share the strip's whole
    // width and its 50-pixel height.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

QLabel *makeSplitter(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(QPixmap(u":/icon/splitter"_s));
    return label;
}

// Only the object name is set here; each action gets its text from retranslateUi.
QAction *makeAction(QObject *parent, const QString &name)
{
    auto *action = new QAction(parent);
    action->setObjectName(name);
    return action;
}

} // namespace

// Rows must stay in PageIndex order, the same order pageAt lists the page members in. Each build
// must set the member that pageAt returns for its index, because ensurePage inserts pageAt(index)
// right after build. The forget functions only clear pointers and flags; they do not delete any
// widget.
const std::array<MainDialog::PageRow, MainDialog::kPageCount> MainDialog::kPages{{
    {&MainDialog::btnWebsite, u"btnWebsite", QT_TRANSLATE_NOOP("MainDialog", "网址导航"), u":/icon/browser",
     &MainDialog::actionShowWebsite_, u"actionShowWebsite_", QT_TRANSLATE_NOOP("MainDialog", "打开网址导航"),
     &MainDialog::onWebsite, u"wb", "website page built", [](MainDialog &d) { d.createWebsitePage(); }, nullptr,
     [](MainDialog &d) { d.websitePage = nullptr; }},
    {&MainDialog::btnProgram, u"btnProgram", QT_TRANSLATE_NOOP("MainDialog", "常用软件"), u":/icon/tool",
     &MainDialog::actionShowProgram_, u"actionShowProgram_", QT_TRANSLATE_NOOP("MainDialog", "打开常用软件"),
     &MainDialog::onProgram, u"program", "program page built", [](MainDialog &d) { d.createProgramPage(); }, nullptr,
     [](MainDialog &d) { d.programPage = nullptr; }},
    {&MainDialog::btnCalendar, u"btnCalendar", QT_TRANSLATE_NOOP("MainDialog", "日程日历"), u":/icon/calendar",
     &MainDialog::actionShowCalendar_, u"actionShowCalendar_", QT_TRANSLATE_NOOP("MainDialog", "打开日程日历"),
     &MainDialog::onCalendar, u"calendar", "calendar page built",
     [](MainDialog &d) {
         d.calendarPage = new CalendarWidget(d.stackedWidget, &d.m_scheduleMgr);
         // The calendar page carries the sync entry in its own menu.
         d.calendarPage->addMenuAction(d.actionCalendarSync_);
     },
     nullptr, [](MainDialog &d) { d.calendarPage = nullptr; }},
    {&MainDialog::btnWeather, u"btnWeather", QT_TRANSLATE_NOOP("MainDialog", "天气预报"), u":/icon/weather",
     &MainDialog::actionShowWeather_, u"actionShowWeather_", QT_TRANSLATE_NOOP("MainDialog", "打开天气预报"),
     &MainDialog::onWeather, u"weather", "weather page built",
     [](MainDialog &d) { d.weatherPage = new WeatherWidget(d.stackedWidget); },
     // The first visit asks for the weather; later ones show what is there (the page refreshes).
     [](MainDialog &d) {
         // std::exchange returns the old flag and clears it. The first visit sees true and goes
         // on; later visits see false and return, until forget sets the flag again.
         if (!std::exchange(d.weatherPagePending, false))
             return;
         // A visit runs before showPage calls ensurePage, so the page must be built here before
         // weatherPage is used.
         d.ensurePage(kWeatherPage);
         d.weatherPage->onRequestWeather();
     },
     [](MainDialog &d) {
         // Both are reset, so the rebuilt page asks for the weather again on its next visit.
         d.weatherPage = nullptr;
         d.weatherPagePending = true;
     }},
    {&MainDialog::btnPromotion, u"btnPromotion", QT_TRANSLATE_NOOP("MainDialog", "好软推荐"), u":/icon/software",
     &MainDialog::actionShowPromotion_, u"actionShowPromotion_", QT_TRANSLATE_NOOP("MainDialog", "打开好软推荐"),
     &MainDialog::onPromotion, u"promotion", "software page built",
     [](MainDialog &d) { d.softwarePage = new SoftwareWidget(d.stackedWidget); },
     // Every visit asks again until a list from the network is shown (the page ignores the rest).
     [](MainDialog &d) {
         d.softwarePagePending = false;
         // As with the weather page, the visit comes before showPage builds the page, so it is
         // built here first.
         d.ensurePage(kSoftwarePage);
         d.softwarePage->requestPromotions();
     },
     nullptr},
}};

// The three parts are stacked top to bottom in the order added. connectButtons comes last because
// it needs every button and the search widgets to exist.
void MainDialog::buildForm()
{
    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(u"verticalLayout"_s);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    buildTitleBar();
    buildPageButtons();
    buildStack();
    verticalLayout->addWidget(titleWidget_);
    verticalLayout->addWidget(funcBtnWidget_);
    verticalLayout->addWidget(stackedWidget);
    connectButtons();
}

void MainDialog::buildTitleBar()
{
    titleWidget_ = new QWidget(this);
    titleWidget_->setObjectName(u"titleWidget_"_s);
    titleWidget_->setFixedHeight(80);

    auto *horizontalLayout_4 = new QHBoxLayout(titleWidget_);
    horizontalLayout_4->setObjectName(u"horizontalLayout_4"_s);
    horizontalLayout_4->setContentsMargins(0, 0, 0, 0);

    widget_ = new QWidget(titleWidget_);
    widget_->setObjectName(u"widget_"_s);
    // Aligning widget_ to the top right keeps the search box and title buttons in that corner and
    // leaves the rest of the strip bare.
    horizontalLayout_4->addWidget(widget_, 0, Qt::AlignRight | Qt::AlignTop);

    auto *horizontalLayout = new QHBoxLayout(widget_);
    horizontalLayout->setObjectName(u"horizontalLayout"_s);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    horizontalLayout->setSpacing(0);

    auto *horizontalLayout_5 = new QHBoxLayout;
    horizontalLayout_5->setObjectName(u"horizontalLayout_5"_s);
    horizontalLayout_5->setSpacing(0);
    horizontalLayout_5->setContentsMargins(0, 0, 8, 0);

    searchLineEdit_ = new QLineEdit(widget_);
    searchLineEdit_->setObjectName(u"searchLineEdit_"_s);
    searchLineEdit_->setMinimumWidth(180);
    searchLineEdit_->setMaximumHeight(27);
    // The padding keeps the text off the picture's rounded left border.
    searchLineEdit_->setStyleSheet(u"border-image: url(:/icon/bg_search);padding-left: 6px;padding-right: 2px;"_s);
    horizontalLayout_5->addWidget(searchLineEdit_);

    searchButton_ = new QPushButton(widget_);
    searchButton_->setObjectName(u"searchButton_"_s);
    searchButton_->setFixedSize(18, 27);
    searchButton_->setCursor(Qt::PointingHandCursor);
    searchButton_->setFlat(true);
    searchButton_->setIcon(QIcon(u":/icon/search"_s));
    searchButton_->setIconSize(QSize(18, 18));
    searchButton_->setStyleSheet(
        u"QPushButton{border-image: url(:/icon/bg_search_btn);background-color: rgba(209, 226, 242, 0);}"
        "QPushButton:hover{border-image: url(:/icon/bg_search_btn);background-color: rgba(7, 101, 145, 0);}"
        "QPushButton:pressed{border-image: url(:/icon/bg_search_btn);background-color: rgba(7, 101, 145, 0);}"_s);
    horizontalLayout_5->addWidget(searchButton_);
    // The QuickSearch is parented to the dialog, which therefore owns it; no pointer to it is
    // kept.
    new QuickSearch(this, searchLineEdit_, searchButton_);
    horizontalLayout->addLayout(horizontalLayout_5);

    btnScreenCut_ = makeTitleButton(widget_, u"btnScreenCut_"_s, u":/icon/icon_screencut"_s, 16);
    mainMenuEntry_ = makeTitleButton(widget_, u"mainMenuEntry_"_s, u":/icon/icon_mainmenu"_s, 18);
    minimize_ = makeTitleButton(widget_, u"minimize_"_s, u":/icon/icon_minimize"_s, 16);
    close_ = makeTitleButton(widget_, u"close_"_s, u":/icon/icon_close"_s, 12);
    // The order of these addWidget calls is the left-to-right order of the title buttons.
    horizontalLayout->addWidget(btnScreenCut_);
    horizontalLayout->addWidget(mainMenuEntry_);
    horizontalLayout->addWidget(minimize_);
    horizontalLayout->addWidget(close_);
}

void MainDialog::buildPageButtons()
{
    funcBtnWidget_ = new QWidget(this);
    funcBtnWidget_->setObjectName(u"funcBtnWidget_"_s);
    funcBtnWidget_->setFixedHeight(50);
    funcBtnWidget_->setStyleSheet(
        u"background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 rgba(236, 242, 251, 255), stop:1 rgba(240, 245, 252, 255));"_s);

    auto *horizontalLayout_2 = new QHBoxLayout(funcBtnWidget_);
    horizontalLayout_2->setObjectName(u"horizontalLayout_2"_s);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    horizontalLayout_2->setSpacing(0);
    // Splitters "label", "label_2", ... between the buttons.
    for (int index = 0; index < kPageCount; ++index) {
        const PageRow &row = kPages[index];
        // A splitter goes before every button except the first. With five pages that gives four
        // splitters: "label", "label_2", "label_3" and "label_4".
        if (index > 0)
            horizontalLayout_2->addWidget(
                makeSplitter(funcBtnWidget_, index == 1 ? u"label"_s : u"label_"_s + QString::number(index)));
        // Writing through the pointer to member fills btnWebsite, btnProgram and the others, which
        // the rest of the class uses by name.
        this->*row.button = makePageButton(funcBtnWidget_, row.buttonName.toString(), row.icon.toString());
        horizontalLayout_2->addWidget(this->*row.button);
    }
}

void MainDialog::buildStack()
{
    stackedWidget = new QStackedWidget(this);
    stackedWidget->setObjectName(u"stackedWidget"_s);
    stackedWidget->setFixedSize(900, 470);
    // Empty stand-ins keep the pages' indexes until each page is built on its first visit.
    for (int index = 0; index < kPageCount; ++index)
        stackedWidget->addWidget(new QWidget(stackedWidget));
}

void MainDialog::ensureWindowBuilt()
{
    // stackedWidget is set only by buildForm, so a non-null value means the form already exists.
    if (stackedWidget)
        return;
    StartupTrace::mark("main window requested");
    buildForm();
    retranslateUi();
    setBackgroundImage(titleWidget_, u"bg_title"_s);
    btnWebsite->setChecked(true);
    currentPageButton = btnWebsite;
    StartupTrace::mark("main window built");
    StartupTrace::markAfterFirstPaint(titleWidget_, "main window painted");
}

void MainDialog::ensurePage(int index)
{
    if (pageAt(index))
        return;
    // build sets the page member, so pageAt(index) is non-null from here on.
    kPages[index].build(*this);
    QWidget *standIn = stackedWidget->widget(index);
    const bool current = stackedWidget->currentWidget() == standIn;
    stackedWidget->insertWidget(index, pageAt(index));
    delete standIn;
    if (current)
        stackedWidget->setCurrentIndex(index);
    StartupTrace::mark(kPages[index].builtMark);
}

QWidget *MainDialog::pageAt(int index) const
{
    // The array is rebuilt from the members on each call, in PageIndex order. at() throws
    // std::out_of_range for an index of kPageCount or more.
    const std::array<QWidget *, kPageCount> pages{websitePage, programPage, calendarPage, weatherPage, softwarePage};
    return pages.at(index);
}

void MainDialog::createActions()
{
    actionQuit_ = makeAction(this, u"actionQuit_"_s);
    actionAbout_ = makeAction(this, u"actionAbout_"_s);
    actionSetting_ = makeAction(this, u"actionSetting_"_s);
    actionBackupData_ = makeAction(this, u"actionBackupData_"_s);
    actionRestoreData_ = makeAction(this, u"actionRestoreData_"_s);
    actionOfficalWebsite_ = makeAction(this, u"actionOfficalWebsite_"_s);
    actionScreenCut_ = makeAction(this, u"actionScreenCut_"_s);
    actionCheckNewVersion_ = makeAction(this, u"actionCheckNewVersion_"_s);
    // The page entries are created from the table, in kPages order, through their pointers to
    // members.
    for (const PageRow &row : kPages)
        this->*row.entry = makeAction(this, row.entryName.toString());
    actionShowFloatingWindow = makeAction(this, u"actionShowFloatingWindow"_s);
}

// Everything before the stackedWidget check runs even while the window is unbuilt. m_tray is
// dereferenced without a check, so it must already be set when this is called.
void MainDialog::retranslateUi()
{
    setWindowTitle(tr("Quorvik电脑助手"));
    actionQuit_->setText(tr("退出"));
    actionAbout_->setText(tr("关于"));
    actionSetting_->setText(tr("设置"));
    actionBackupData_->setText(tr("备份数据…"));
    actionRestoreData_->setText(tr("恢复数据…"));
    actionOfficalWebsite_->setText(tr("官方网站"));
    actionScreenCut_->setText(tr("屏幕截图"));
    actionCalendarSync_->setText(tr("同步"));
    for (const PageRow &row : kPages)
        (this->*row.entry)->setText(tr(row.entryText));
    actionShowCalendar_->setToolTip(actionShowCalendar_->text());
    // Rewrites the floating-window entry in the new language, keeping its current meaning.
    showFloatingEntry(m_floatingEntryHides);
    // The release check's entry says whether a check is running.
    if (m_releaseNotices)
        m_releaseNotices->retranslateUi();
    else
        actionCheckNewVersion_->setText(tr("检查更新"));
    m_tray->retranslateUi();
    // Before the window is built, the form's widgets do not exist yet. ensureWindowBuilt calls
    // this again right after buildForm, so they get their texts then.
    if (!stackedWidget)
        return;
    searchLineEdit_->setPlaceholderText(tr("输入文字搜索"));
    searchButton_->setToolTip(tr("百度一下"));
    btnScreenCut_->setToolTip(tr("屏幕截图"));
    minimize_->setToolTip(tr("最小化"));
    close_->setToolTip(tr("关闭"));
    // The spaces keep the text off the icon.
    for (const PageRow &row : kPages)
        (this->*row.button)->setText(u"  "_s + tr(row.buttonText));
}

void MainDialog::showFloatingEntry(bool hides)
{
    m_floatingEntryHides = hides;
    actionShowFloatingWindow->setText(hides ? tr("隐藏浮窗") : tr("显示浮窗"));
}

void MainDialog::connectActions()
{
    connect(actionQuit_, &QAction::triggered, this, &MainDialog::onClose);
    connect(actionAbout_, &QAction::triggered, this, &MainDialog::onAbout);
    connect(actionSetting_, &QAction::triggered, this, &MainDialog::onSettings);
    connect(actionBackupData_, &QAction::triggered, this, &MainDialog::onBackupData);
    connect(actionRestoreData_, &QAction::triggered, this, &MainDialog::onRestoreData);
    connect(actionOfficalWebsite_, &QAction::triggered, this, &MainDialog::onOfficalWebsite);
    connect(actionScreenCut_, &QAction::triggered, this, &MainDialog::onScreenCut);
    connect(actionCheckNewVersion_, &QAction::triggered, this, &MainDialog::onCheckNewVersion);
    for (const PageRow &row : kPages)
        connect(this->*row.entry, &QAction::triggered, this, row.slot);
    connect(actionShowFloatingWindow, &QAction::triggered, this, &MainDialog::onShowFloatingWindow);
}

void MainDialog::onShowMainMenu()
{
    // The menu is built on the first call only, so the site entry is decided once, when the menu
    // is created.
    if (!m_mainMenu) {
        m_mainMenu = new QMenu(this);
        m_mainMenu->setObjectName(u"mainMenu"_s);
        m_mainMenu->addAction(actionSetting_);
        m_mainMenu->addAction(actionAbout_);
        m_mainMenu->addAction(actionCheckNewVersion_);
        // A build without a maker's site has no home page to offer.
        if (Endpoints::hasMakerSite())
            m_mainMenu->addAction(actionOfficalWebsite_);
    }
    m_mainMenu->popup(QCursor::pos());
}

void MainDialog::connectButtons()
{
    for (const PageRow &row : kPages)
        connect(this->*row.button, &QPushButton::clicked, this, row.slot);
    connect(btnScreenCut_, &QToolButton::clicked, this, &MainDialog::onScreenCut);
    connect(mainMenuEntry_, &QToolButton::clicked, this, &MainDialog::onShowMainMenu);
    // Minimising goes straight to the widget's showMinimized.
    connect(minimize_, &QToolButton::clicked, this, &MainDialog::showMinimized);
    connect(close_, &QToolButton::clicked, this, &MainDialog::onClose);
    connect(searchButton_, &QPushButton::clicked, this, &MainDialog::onSearch);
    connect(searchLineEdit_, &QLineEdit::returnPressed, this, &MainDialog::onSearch);
}

void MainDialog::createWebsitePage()
{
    websitePage = new WebsiteWidget(stackedWidget);
    // The website page reads luw.dat from the data folder, then hands itself to the remote website
    // list.
    websitePage->loadLocalWebsites(DataFolders::dataFilePath(u"luw.dat"_s));
    m_remoteWebsites->attach(websitePage);
}

void MainDialog::createProgramPage()
{
    programPage = new ProgramWidget(stackedWidget);
    // Finding the built-in tools and every program's icon is the slowest part of building the
    // page, so it is shown first and fills at the next event-loop turn.
    QTimer::singleShot(0, programPage, [page = programPage] {
        page->tableWidget()->loadSystemPrograms(0);
        page->tableWidget()->loadPrograms(DataFolders::dataFilePath(u"lup.dat"_s));
    });
}

void MainDialog::selectPageButton(QPushButton *button)
{
    // Exactly the matching button ends up checked. A button that is not one of the page buttons
    // unchecks them all.
    for (const PageRow &row : kPages)
        (this->*row.button)->setChecked(this->*row.button == button);
    currentPageButton = button;
}

void MainDialog::showPage(int index)
{
    const PageRow &row = kPages[index];
    // Usage is reported on every call, even when the page already shown is chosen again.
    reportAction(row.usageWord.toString());
    ensureWindowBuilt();
    // Clicking a checked, checkable button unchecks it; this checks the current button again, so
    // some page button always shows as checked.
    currentPageButton->setChecked(true);
    QPushButton *button = this->*row.button;
    // The visit, the button change and the switch happen only when a different page is chosen. For
    // example, clicking the weather button while the weather page is shown asks nothing new.
    if (button != currentPageButton) {
        if (row.visit)
            row.visit(*this);
        selectPageButton(button);
        ensurePage(index);
        stackedWidget->setCurrentIndex(index);
    }
    // From a menu the window comes up, restored if it was minimised.
    if (sender() && sender() == this->*row.entry)
        present();
}

void MainDialog::onWebsite()
{
    // Each page slot only passes its PageIndex to showPage, which does all the work.
    showPage(kWebsitePage);
}

void MainDialog::onProgram()
{
    showPage(kProgramPage);
}

void MainDialog::onCalendar()
{
    showPage(kCalendarPage);
}

void MainDialog::onWeather()
{
    showPage(kWeatherPage);
}

void MainDialog::onPromotion()
{
    showPage(kSoftwarePage);
}
