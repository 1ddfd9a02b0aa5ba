/*
 * Sets up calendar sync from the command line without a dialog. It reads the password line, checks
 * the address, then discovers calendars with a CalDavClient on the calling thread and picks one or
 * makes one. It then writes the account state and stores the password in the keyring, waiting for
 * that asynchronous store in a local event loop. Each failure before the state is written prints a
 * translated reason to stderr and returns 1, so the state file is written only once a calendar
 * address is known.
 */
#include "CalendarAccountCommand.h"

#include "CalDavClient.h"
#include "CalendarAccountDialog.h"
#include "CalendarSync.h"
#include "CalendarSyncService.h"
#include "PasswordStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QIODevice>
#include <QTimer>

#include <cstdio>

namespace {

// Appends a newline, converts to the local 8-bit encoding and flushes at once, so messages to
// stderr and stdout keep their order even when both go to one place.
void print(FILE *stream, const QString &text)
{
    const QByteArray bytes = (text + u'\n').toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

int setUpCalendarAccount(const QUrl &server, const QString &user, QIODevice *passwordInput, const QString &statePath)
{
    // Reads at most 4096 bytes of one line; the loop strips a trailing \n and any \r, so
    // "secret\r\n" becomes "secret". A blank line gives an empty password, which is refused below
    // together with an empty user.
    QByteArray line = passwordInput->readLine(4096);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    const QString password = QString::fromUtf8(line);
    if (user.isEmpty() || password.isEmpty()) {
        print(stderr,
              QCoreApplication::translate("CalendarAccountCommand",
                                          "日历同步：需要 --user 用户名，密码从标准输入读取一行。"));
        return 1;
    }
    // No accepted certificate is given, so a server the system does not trust fails discovery with
    // Certificate, and the message below sends the user to the dialog to confirm the fingerprint.
    const DavAccount account{server, user, password, {}};
    if (!CalDavClient::allowedAddress(server)) {
        print(stderr,
              QCoreApplication::translate("CalendarAccountCommand", "日历同步没有设置：%1。")
                  .arg(calendarSyncFailureText(DavFailure::Address)));
        return 1;
    }
    CalDavClient client(account);
    const DavDiscovery found = client.discover();
    if (found.failure != DavFailure::None) {
        QString reason = calendarSyncFailureText(found.failure);
        if (found.failure == DavFailure::Certificate)
            reason += QCoreApplication::translate("CalendarAccountCommand", "（自签名证书须在设置对话框中确认其指纹）");
        print(stderr, QCoreApplication::translate("CalendarAccountCommand", "日历同步没有设置：%1。").arg(reason));
        return 1;
    }
    // Prefers an existing calendar named like the one this program makes, so a second run reuses
    // it instead of calling makeCalendar again; otherwise takes the first calendar discovery
    // returned.
    DavCalendar chosen;
    for (const DavCalendar &calendar : found.calendars) {
        if (calendar.name == CalendarAccountDialog::newCalendarName()) {
            chosen = calendar;
            break;
        }
    }
    if (!chosen.url.isValid() && !found.calendars.isEmpty())
        chosen = found.calendars.first();
    // failure starts as NoCalendar so the message still has a reason when discovery found no home
    // and makeCalendar is never called.
    if (!chosen.url.isValid()) {
        DavFailure failure = DavFailure::NoCalendar;
        if (found.home.isValid())
            chosen.url = client.makeCalendar(found.home, CalendarAccountDialog::newCalendarName(), &failure);
        if (!chosen.url.isValid()) {
            print(stderr,
                  QCoreApplication::translate("CalendarAccountCommand", "日历同步没有设置：%1。")
                      .arg(calendarSyncFailureText(failure)));
            return 1;
        }
        chosen.name = CalendarAccountDialog::newCalendarName();
    }
    // The account is written before the password is stored, so a keyring failure below still
    // leaves sync set up and only costs a password prompt at start.
    if (!CalendarSyncService::writeAccount(statePath, server, user, chosen.url, chosen.name, {})) {
        print(stderr, QCoreApplication::translate("CalendarAccountCommand", "日历同步没有设置：数据文件写不进去。"));
        return 1;
    }
    // The keyring answers through a callback; the local loop waits for it, and the 30 s single
    // shot ends the wait if no answer comes, leaving stored false.
    QEventLoop loop;
    bool stored = false;
    QString error;
    PasswordStore::write(CalendarSyncService::passwordKey(server, user), password, nullptr,
                         [&](bool ok, const QString &why) {
                             stored = ok;
                             error = why;
                             loop.quit();
                         });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    // Success is printed and 0 returned even when the keyring refused, since the state file is
    // already written; RemoveUserInfo keeps credentials in the address off the output.
    print(stdout,
          QCoreApplication::translate("CalendarAccountCommand", "日历同步已设置：%1（%2）。")
              .arg(chosen.name.isEmpty() ? chosen.url.path() : chosen.name, chosen.url.toString(QUrl::RemoveUserInfo)));
    if (!stored) {
        print(stderr,
              QCoreApplication::translate("CalendarAccountCommand",
                                          "密码没有存入系统的密钥环（%1）：程序启动时会询问密码。")
                  .arg(error));
    }
    return 0;
}
