// Tells the desktop's notification centre about reminders as they are shown (the tray balloon
// where the desktop has no notification service the program reaches).
#pragma once

#include <QObject>

class ShellTray;
class ScheduleMgr;
struct Reminder;

class ReminderNotifier : public QObject
{
    Q_OBJECT

public:
    ReminderNotifier(ScheduleMgr *scheduleMgr, ShellTray *tray, QObject *parent);

    // The notification's body for reminders: one line each, at most a few, then how many more.
    static QString body(const QList<Reminder> &reminders);

private:
    void notify(const QList<Reminder> &reminders);
    void showBalloon(const QString &body);

    ShellTray *m_tray;
};
