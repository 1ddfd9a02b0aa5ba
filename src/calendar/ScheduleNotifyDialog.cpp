#include "ScheduleNotifyDialog.h"

#include "MyMessageBox.h"
#include "ProgramFont.h"
#include "Schedule.h"
#include "ScheduleMgr.h"
#include "ScreenPosition.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {
// Distance from the screen's working-area corner.
constexpr int kCornerMargin = 16;
// Taller when it lists several reminders.
constexpr int kListHeight = 470;

QString shownDescription(const QString &description)
{
    if (description.size() <= ScheduleNotifyDialog::kShownDescription)
        return description;
    return description.left(ScheduleNotifyDialog::kShownDescription - 1) + u'…';
}
} // namespace

ScheduleNotifyDialog::ScheduleNotifyDialog(QWidget *parent)
    : ScheduleDialogBase(parent)
{
    // Above the other windows, the floating window included (raised after it).
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // It comes while the user types elsewhere: it must not take the keyboard, or a Space meant for
    // another program would dismiss it unseen. It takes the focus once clicked (acceptFocus).
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);

    auto *verticalLayout_2 = new QVBoxLayout;
    verticalLayout_2->setObjectName(u"verticalLayout_2"_s);
    verticalLayout_2->setContentsMargins(20, 16, 16, 14);
    // Air between what is due and when, so a wrapped description does not run into the time.
    verticalLayout_2->setSpacing(14);

    auto *verticalLayout_3 = new QVBoxLayout;
    verticalLayout_3->setObjectName(u"verticalLayout_3"_s);
    verticalLayout_3->setSpacing(8);
    label = new QLabel(this);
    label->setObjectName(u"label"_s);
    label->setFont(ProgramFont::sans(11));
    verticalLayout_3->addWidget(label);

    reminderList_ = new QListWidget(this);
    reminderList_->setObjectName(u"reminderList_"_s);
    reminderList_->setFont(ProgramFont::sans(10));
    reminderList_->setTextElideMode(Qt::ElideRight);
    reminderList_->setUniformItemSizes(true);
    reminderList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    reminderList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    reminderList_->hide();
    verticalLayout_3->addWidget(reminderList_, 1);

    description_ = new QLabel(this);
    description_->setObjectName(u"description_"_s);
    description_->setWordWrap(true);
    // What is due is the point of the window: large and dark blue.
    description_->setFont(ProgramFont::sans(15));
    QPalette descriptionPalette = description_->palette();
    descriptionPalette.setColor(QPalette::WindowText, QColor(7, 74, 140));
    description_->setPalette(descriptionPalette);
    // Shown as typed: a description is never read as markup.
    description_->setTextFormat(Qt::PlainText);
    verticalLayout_3->addWidget(description_);
    verticalLayout_2->addLayout(verticalLayout_3, 1);

    auto *verticalLayout_4 = new QVBoxLayout;
    verticalLayout_4->setObjectName(u"verticalLayout_4"_s);
    verticalLayout_4->setSpacing(8);
    label_2 = new QLabel(this);
    label_2->setObjectName(u"label_2"_s);
    label_2->setFont(ProgramFont::sans(11));
    verticalLayout_4->addWidget(label_2);
    datetime_ = new QLabel(this);
    datetime_->setObjectName(u"datetime_"_s);
    datetime_->setFont(ProgramFont::sans(12));
    verticalLayout_4->addWidget(datetime_);
    verticalLayout_2->addLayout(verticalLayout_4);

    buildButtons(verticalLayout_2);
    verticalLayout->addLayout(verticalLayout_2, 1);

    connect(reminderList_, &QListWidget::currentRowChanged, this, &ScheduleNotifyDialog::showDetails);
    // The title bar's close and 全部关闭: everything listed has been seen. Only the user's own
    // answer dismisses: a window closed by quitting or by the session's end leaves them open.
    connect(close_, &QToolButton::clicked, this, [this] { emit dismissRequested(m_ids); });
    connect(closeAll_, &QToolButton::clicked, this, [this] { emit dismissRequested(m_ids); });
    connect(confirm_, &QToolButton::clicked, this,
            [this] { emit dismissRequested(m_ids.size() <= 1 ? m_ids : chosenIds()); });
    retranslateUi();
}

ScheduleNotifyDialog::~ScheduleNotifyDialog() = default;

void ScheduleNotifyDialog::retranslateUi()
{
    setTitle(tr("日程提醒"));
    label_2->setText(tr("指定的时间："));
    snooze_->setText(tr("稍后提醒"));
    // The menu's arrow is drawn over the button's right end: the centred text keeps clear of it.
    // (A style sheet's style says 0 for the arrow it then draws with the application's style.)
    const int arrow = QApplication::style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, snooze_);
    snooze_->setMinimumWidth(snooze_->fontMetrics().horizontalAdvance(snooze_->text()) + 2 * arrow + 8);
    for (QAction *action : snoozeMenu_->actions()) {
        const int minutes = action->data().toInt();
        action->setText(minutes == ScheduleMgr::kTomorrow ? tr("明天同一时间") : tr("%n分钟后", nullptr, minutes));
    }
    closeAll_->setText(tr("全部关闭"));
    // The time texts name their repeats ("每天的08:00:00").
    for (Reminder &reminder : m_reminders) {
        if (reminder.schedule.datetime.isValid())
            reminder.timeText = reminder.schedule.reminderTimeText();
    }
    showReminders();
}

void ScheduleNotifyDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    ScheduleDialogBase::changeEvent(event);
}

void ScheduleNotifyDialog::buildButtons(QVBoxLayout *layout)
{
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(u"buttonLayout"_s);
    buttons->setSpacing(8);

    snooze_ = makeGreenButton(u"snooze_"_s, QString());
    snooze_->setFont(ProgramFont::sans(10));
    snooze_->setPopupMode(QToolButton::InstantPopup);
    snoozeMenu_ = new QMenu(snooze_);
    snoozeMenu_->setObjectName(u"snoozeMenu_"_s);
    for (const int minutes : {5, 10, 30, int(ScheduleMgr::kTomorrow)}) {
        QAction *action = snoozeMenu_->addAction(QString());
        action->setObjectName(u"snooze"_s + QString::number(minutes));
        action->setData(minutes);
        connect(action, &QAction::triggered, this, [this, m = minutes] { emit snoozeRequested(chosenIds(), m); });
    }
    snooze_->setMenu(snoozeMenu_);
    buttons->addWidget(snooze_);
    buttons->addStretch();

    closeAll_ = makeGreenButton(u"closeAll_"_s, QString());
    closeAll_->setFont(ProgramFont::sans(10));
    closeAll_->hide();
    buttons->addWidget(closeAll_);
    confirm_ = makeConfirmButton();
    buttons->addWidget(confirm_);
    layout->addLayout(buttons);
}

void ScheduleNotifyDialog::setSchedule(const Schedule &schedule)
{
    Reminder reminder;
    reminder.id = schedule.id;
    reminder.description = schedule.description;
    reminder.timeText = schedule.reminderTimeText();
    reminder.schedule = schedule;
    setReminders({reminder});
}

void ScheduleNotifyDialog::setReminders(const QList<Reminder> &reminders)
{
    m_reminders = reminders;
    showReminders();

    const bool several = m_ids.size() > 1;
    const int height = several ? kListHeight : 300;
    if (this->height() != height) {
        resize(width(), height);
        if (isVisible() && !parentWidget())
            move(ScreenPosition::keepOnScreens(QRect(pos().x(), geometry().bottom() + 1 - height, width(), height)));
    }
}

void ScheduleNotifyDialog::showReminders()
{
    const int keep = m_ids.value(reminderList_->currentRow(), -1);
    m_ids.clear();
    m_descriptions.clear();
    m_times.clear();
    QStringList rows;
    for (const Reminder &reminder : std::as_const(m_reminders)) {
        m_ids.append(reminder.id);
        m_descriptions.append(shownDescription(reminder.description));
        m_times.append(reminder.timeText);
        rows.append(reminder.timeText + u"  "_s + m_descriptions.last().simplified());
    }
    const bool several = m_ids.size() > 1;
    {
        const QSignalBlocker blocker(reminderList_);
        reminderList_->clear();
        reminderList_->addItems(rows);
    }
    reminderList_->setVisible(several);
    closeAll_->setVisible(several);
    label->setText(several ? tr("您有%n条日程记录被激活：", nullptr, int(m_ids.size()))
                           : tr("您有一条日程记录被激活："));
    const int row = std::max(0, int(m_ids.indexOf(keep)));
    reminderList_->setCurrentRow(m_ids.isEmpty() ? -1 : row);
    showDetails(reminderList_->currentRow());
}

void ScheduleNotifyDialog::showDetails(int row)
{
    description_->setText(m_descriptions.value(row));
    datetime_->setText(m_times.value(row));
}

QList<int> ScheduleNotifyDialog::chosenIds() const
{
    QList<int> ids;
    for (const QModelIndex &index : reminderList_->selectionModel()->selectedRows())
        ids.append(m_ids.value(index.row(), -1));
    if (ids.isEmpty() && reminderList_->currentRow() >= 0)
        ids.append(m_ids.value(reminderList_->currentRow()));
    if (ids.isEmpty())
        ids = m_ids;
    return ids;
}

void ScheduleNotifyDialog::present()
{
    showOverOwner();
    if (QWindow *window = windowHandle(); window && !m_watchingWindow) {
        window->installEventFilter(this);
        m_watchingWindow = true;
    }
    placeOverOwner();
    raise();
    // Not activated: the taskbar entry flashes (or the desktop marks it) instead.
    QApplication::alert(this);
}

void ScheduleNotifyDialog::tellSnoozeRefused()
{
    MyMessageBox box(this);
    box.showMessage(QMessageBox::Warning, tr("稍后提醒"),
                    tr("日程已达 %n 条的上限，无法稍后提醒。提醒仍留在这里，请先删除一些日程。", nullptr,
                       ScheduleMgr::kMaxStoredSchedules),
                    QMessageBox::Ok);
}

bool ScheduleNotifyDialog::acceptsFocus() const
{
    return !windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

void ScheduleNotifyDialog::acceptFocus()
{
    if (acceptsFocus())
        return;
    // The window stays as it is on screen: only the window system's input hint changes.
    overrideWindowFlags(windowFlags() & ~Qt::WindowDoesNotAcceptFocus);
    if (QWindow *window = windowHandle())
        window->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    activateWindow();
}

bool ScheduleNotifyDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A click anywhere in it (a button included) gives it the keyboard.
    if (watched == windowHandle() && event->type() == QEvent::MouseButtonPress)
        acceptFocus();
    return ScheduleDialogBase::eventFilter(watched, event);
}

void ScheduleNotifyDialog::showOverOwner()
{
    // The window system learns a window's owner when it is shown (Qt writes it then, X11's
    // WM_TRANSIENT_FOR as Windows' owner): over another cover, or none any more, it is shown again.
    QWindow *cover = coverUnder();
    const WId over = cover ? cover->winId() : 0;
    if (isVisible() && over == m_shownOver)
        return;
    hide();
    // Each new showing waits for a click before it takes the keyboard.
    if (QWindow *window = windowHandle())
        window->setFlag(Qt::WindowDoesNotAcceptFocus, true);
    overrideWindowFlags(windowFlags() | Qt::WindowDoesNotAcceptFocus);
    // Over a cover, or no more, its owner is set before it maps, by where it will be: the window
    // manager places it above the cover at once. (Otherwise only Qt's modal logic needs its owner.)
    if (over || m_shownOver) {
        if (!parentWidget())
            moveToCorner();
        createWinId();
        placeOverOwner();
    }
    m_shownOver = over;
    show();
}

void ScheduleNotifyDialog::setCover(QWidget *cover)
{
    if (m_cover == cover)
        return;
    m_cover = cover;
    if (!isVisible())
        return;
    showOverOwner();
    raise();
}

QWindow *ScheduleNotifyDialog::coverUnder() const
{
    if (!m_cover)
        return nullptr;
    // The cover's other windows (one a screen) are windows among its children.
    QWidget *under = m_cover;
    const QPoint centre = geometry().center();
    for (QWidget *child : m_cover->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() && child->isVisible() && child->geometry().contains(centre))
            under = child;
    }
    return under->windowHandle();
}

QWindow *ScheduleNotifyDialog::ownerNow() const
{
    QWindow *owner = QGuiApplication::modalWindow();
    if (owner && owner != windowHandle())
        return owner;
    return coverUnder();
}

void ScheduleNotifyDialog::placeOverOwner()
{
    QWindow *window = windowHandle();
    if (!window)
        return;
    QWindow *owner = ownerNow();
    if (window->transientParent() != owner)
        window->setTransientParent(owner);
}

bool ScheduleNotifyDialog::event(QEvent *event)
{
    // A modal dialog opened while the reminder is up.
    if (event->type() == QEvent::WindowBlocked)
        placeOverOwner();
    return ScheduleDialogBase::event(event);
}

void ScheduleNotifyDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape once it has the keyboard (it was clicked): seen, as the close button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        emit dismissRequested(m_ids);
        return;
    }
    ScheduleDialogBase::keyPressEvent(event);
}

void ScheduleNotifyDialog::closeEvent(QCloseEvent *event)
{
    // The window system's close (Alt+F4, its title bar) is the user's; a close the program sends
    // itself (quitting, the session's end, an update's restart) answers nothing.
    if (event->spontaneous() && !m_ids.isEmpty()) {
        event->ignore();
        emit dismissRequested(m_ids);
        return;
    }
    event->accept();
    hide();
}

void ScheduleNotifyDialog::showEvent(QShowEvent *event)
{
    // A reminder of its own (no parent) goes to the tray's corner instead of the middle of the
    // screen, where the schedule browser or another dialog may be open.
    if (!parentWidget() && !event->spontaneous())
        moveToCorner();
    ScheduleDialogBase::showEvent(event);
}

void ScheduleNotifyDialog::hideEvent(QHideEvent *event)
{
    // Answered with the keyboard it had, it hands the keyboard back to the window it stood over (the
    // open dialog, the capture overlay): the window manager may give it to no window at all.
    QWindow *window = windowHandle();
    QWindow *owner = window ? window->transientParent() : nullptr;
    const bool hadKeyboard = window && window->isActive();
    ScheduleDialogBase::hideEvent(event);
    if (!event->spontaneous() && hadKeyboard && owner && owner->isVisible())
        owner->requestActivate();
}

void ScheduleNotifyDialog::moveToCorner()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), size());
    const QPoint corner(area.right() + 1 - width() - kCornerMargin, area.bottom() + 1 - height() - kCornerMargin);
    move(ScreenPosition::keepOnScreens(QRect(corner, size())));
}
