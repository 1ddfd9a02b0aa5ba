// The one reminder window: every reminder that fell due and has not been dismissed, above the
// other windows, with 稍后提醒, 确定 and 全部关闭.
#pragma once

#include "ScheduleDialogBase.h"

#include <QList>
#include <QPointer>

struct Reminder;
struct Schedule;
class QListWidget;
class QMenu;
class QWindow;

class ScheduleNotifyDialog : public ScheduleDialogBase
{
    Q_OBJECT

public:
    // The most characters of a description shown; the rest is elided.
    static constexpr qsizetype kShownDescription = 120;

    explicit ScheduleNotifyDialog(QWidget *parent = nullptr);
    // Out of line: Reminder is complete only there.
    ~ScheduleNotifyDialog() override;

    // Shows the description and the time that fell due (the window of one reminder).
    void setSchedule(const Schedule &schedule);
    // Lists reminders, keeping the one shown in detail where it still is.
    void setReminders(const QList<Reminder> &reminders);
    // Shows and raises it without taking the keyboard from the program the user works in, and asks
    // for attention; never blocked by a modal dialog of the program.
    void present();
    // Whether it may take the keyboard: only once the user clicked it since it was shown.
    bool acceptsFocus() const;
    // A full-screen window of the program that covers the screens (the capture overlay), or null:
    // the window shows above it (the part of it over the same screen), still without its keyboard.
    void setCover(QWidget *cover);

    // A snooze could not be kept (the file is full): says so; the reminder stays.
    void tellSnoozeRefused();

    // The ids of the reminders in the list, in order.
    QList<int> reminderIds() const { return m_ids; }

signals:
    // 确定 on the reminder shown; the close button, 全部关闭 and Escape with every id.
    void dismissRequested(const QList<int> &ids);
    // 稍后提醒: minutes, or ScheduleMgr::kTomorrow.
    void snoozeRequested(const QList<int> &ids, int minutes);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void retranslateUi();
    void buildButtons(QVBoxLayout *layout);
    // Lists m_reminders, keeping the one shown in detail where it still is.
    void showReminders();
    void showDetails(int row);
    // The reminder shown in detail, or every reminder when none is selected.
    QList<int> chosenIds() const;
    // Shows it (again when the cover under it changed since it was shown) over its owner.
    void showOverOwner();
    // The lower right corner of the primary screen's working area.
    void moveToCorner();
    // Belongs to the open modal dialog, so that it is not blocked by it (a window is never blocked
    // by the modal window it belongs to), else to the cover under it, so that it stays above it.
    void placeOverOwner();
    // The open modal dialog (not itself), else the cover's window under it, else none.
    QWindow *ownerNow() const;
    // The window of the cover over the screen this one is on.
    QWindow *coverUnder() const;
    // The user clicked it: from now on it may take the keyboard, and takes it.
    void acceptFocus();

    QLabel *label = nullptr;
    QListWidget *reminderList_ = nullptr;
    QLabel *description_ = nullptr;
    QLabel *label_2 = nullptr;
    QLabel *datetime_ = nullptr;
    QToolButton *snooze_ = nullptr;
    QMenu *snoozeMenu_ = nullptr;
    QToolButton *closeAll_ = nullptr;
    QToolButton *confirm_ = nullptr;
    QList<Reminder> m_reminders;
    QList<int> m_ids;
    QList<QString> m_descriptions;
    QList<QString> m_times;
    QPointer<QWidget> m_cover;
    // The cover's window it was last shown over (0: none).
    WId m_shownOver = 0;
    bool m_watchingWindow = false;
};
