// Pictures of calendar sync for looking at by eye (not a test): the settings row and the account
// dialog after it found the calendars of a Radicale started here, and the reminder of an event
// another CalDAV client put on that server, synced down and ringing.
// Usage: calendarsync_preview <output folder>
#include "CalDavClient.h"
#include "CalendarAccountDialog.h"
#include "CalendarSync.h"
#include "CalendarSyncService.h"
#include "DavServer.h"
#include "ScheduleMgr.h"
#include "ScheduleNotifyDialog.h"
#include "SettingsDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = app.arguments().value(1, u"."_s);
    DavServer server;
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QTemporaryDir folder;
    QDateTime now(QDate(2026, 12, 14), QTime(9, 58));
    ScheduleMgr schedules;
    schedules.setClock([&now] { return now; });
    CalendarSyncService service(&schedules, folder.filePath(u"calendarsync.dat"_s));

    // The account dialog as the user fills it in and finds the calendars.
    {
        CalendarAccountDialog dialog(&service);
        dialog.findChild<QLineEdit *>(u"server"_s)->setText(server.url().toString());
        dialog.findChild<QLineEdit *>(u"user"_s)->setText(u"alice"_s);
        dialog.findChild<QLineEdit *>(u"password"_s)->setText(u"secret"_s);
        dialog.show();
        dialog.findChild<QPushButton *>(u"find"_s)->click();
        auto *calendars = dialog.findChild<QComboBox *>(u"calendars"_s);
        if (!QTest::qWaitFor([&] { return calendars->count() > 0; }, 30000))
            return 1;
        dialog.grab().save(out + u"/calendar-sync-account.png"_s);
    }
    CalDavClient client({server.url(), u"alice"_s, u"secret"_s, {}});
    DavFailure failure = DavFailure::Server;
    const DavDiscovery found = client.discover();
    const QUrl calendar = client.makeCalendar(found.home, CalendarAccountDialog::newCalendarName(), &failure);
    service.configure(server.url(), u"alice"_s, u"secret"_s, calendar, CalendarAccountDialog::newCalendarName(), {});
    CalendarSyncRow row;
    row.resize(520, row.sizeHint().height());
    row.show();
    row.grab().save(out + u"/calendar-sync-row.png"_s);
    {
        // The row in its place in the settings dialog.
        SettingsDialog settings(nullptr);
        settings.show();
        QTest::qWait(100);
        settings.grab().save(out + u"/calendar-sync-settings.png"_s);
    }

    // Another client (a phone) puts an event on the server, written as such clients write it.
    const QByteArray phoneEvent
        = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//DAVx5//ical4j//EN\r\n"
          "BEGIN:VEVENT\r\nUID:8d1c0a7e-phone-event\r\nDTSTAMP:20261214T015000Z\r\n"
          "DTSTART;TZID=Asia/Shanghai:20261214T100000\r\nDTEND;TZID=Asia/Shanghai:20261214T103000\r\n"
          "SUMMARY:牙医复诊\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:PT0S\r\n"
          "DESCRIPTION:牙医复诊\r\nEND:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    QUrl eventUrl = calendar;
    eventUrl.setPath(calendar.path() + u"phone-event.ics"_s);
    client.send("PUT", eventUrl, phoneEvent, {{"If-None-Match", "*"}});
    QEventLoop loop;
    QObject::connect(service.sync(), &CalendarSync::finished, &loop, &QEventLoop::quit);
    service.syncNow();
    loop.exec();
    now = QDateTime(QDate(2026, 12, 14), QTime(10, 0, 1));
    schedules.onTimeout();
    if (!schedules.reminderWindow())
        return 2;
    QTest::qWait(200);
    schedules.reminderWindow()->grab().save(out + u"/calendar-sync-reminder.png"_s);
    return 0;
}
