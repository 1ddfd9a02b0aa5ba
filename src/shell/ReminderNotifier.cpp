/*
 * Sends a desktop notification each time the schedule shows reminders. The body has one line per
 * reminder for the first three, then a total count. The tray balloon is used only when sending
 * fails.
 */
#include "ReminderNotifier.h"

#include "DesktopNotification.h"
#include "GlobalSettings.h"
#include "ScheduleMgr.h"
#include "ShellTray.h"

using namespace Qt::StringLiterals;

namespace {
constexpr int kLines = 3;
constexpr qsizetype kLineLength = 40;
} // namespace

ReminderNotifier::ReminderNotifier(ScheduleMgr *scheduleMgr, ShellTray *tray, QObject *parent)
    : QObject(parent)
    , m_tray(tray)
{
    connect(scheduleMgr, &ScheduleMgr::remindersShown, this, &ReminderNotifier::notify);
}

QString ReminderNotifier::body(const QList<Reminder> &reminders)
{
    QStringList lines;
    // At most kLines reminders get lines. Each description is simplified, and one of 50 characters
    // becomes its first 39 plus "…", 40 in all.
    for (const Reminder &reminder : reminders.first(std::min<qsizetype>(kLines, reminders.size()))) {
        QString text = reminder.description.simplified();
        if (text.size() > kLineLength)
            text = text.left(kLineLength - 1) + u'…';
        lines << reminder.timeText + u"  "_s + text;
    }
    // With 5 reminders, three lines are followed by "……共5条", a count of all of them.
    if (reminders.size() > kLines)
        lines << tr("……共%n条", nullptr, int(reminders.size()));
    return lines.join(u'\n');
}

void ReminderNotifier::notify(const QList<Reminder> &reminders)
{
    // An empty list sends nothing.
    if (reminders.isEmpty())
        return;
    const QString text = body(reminders);
    // Where the desktop's service is missing, the reminder window alone says it: Qt's stand-in
    // balloon would open over the window's buttons in the same corner.
    const bool sound = GlobalSettings::instance()->value(GlobalSettings::ReminderSound).toBool();
    // The reminder sound setting goes with the notification.
    if (!DesktopNotification::send(tr("日程提醒"), text, sound))
        showBalloon(text);
}

void ReminderNotifier::showBalloon(const QString &body)
{
    m_tray->showMessage(tr("日程提醒"), body);
}
