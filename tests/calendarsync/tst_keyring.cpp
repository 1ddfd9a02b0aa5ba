// The calendar account's password in a real keyring (GNOME keyring over a private D-Bus session,
// see with-keyring.sh), the command line that sets the account up, and a start without keyring.
#include "CalendarAccountCommand.h"
#include "CalendarSync.h"
#include "CalendarSyncService.h"
#include "DavServer.h"
#include "PasswordStore.h"
#include "ScheduleMgr.h"
#include "SyncState.h"
#include "TestMain.h"

#include <QApplication>
#include <QBuffer>
#include <QInputDialog>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// Outcome of one keyring read: done stays false when the callback never ran within the wait, so a
// timeout is told apart from a finished read, and ok is told apart from a found password.
struct ReadResult
{
    bool done = false;
    bool ok = false;
    QString password;
};

// Starts the asynchronous read and runs the event loop for up to 30 seconds until the callback has
// filled result; on timeout it returns a default ReadResult, whose done is false.
ReadResult readPassword(const QString &key)
{
    ReadResult result;
    PasswordStore::read(key, nullptr, [&](bool ok, const QString &password, const QString &) {
        result = {true, ok, password};
    });
    if (!QTest::qWaitFor([&] { return result.done; }, 30000))
        return {};
    return result;
}

// True only if the write callback ran within 30 seconds and reported success; a timeout and a
// refused write both give false.
bool writePassword(const QString &key, const QString &password)
{
    bool done = false, stored = false;
    PasswordStore::write(key, password, nullptr, [&](bool ok, const QString &) {
        done = true;
        stored = ok;
    });
    return QTest::qWaitFor([&] { return done; }, 30000) && stored;
}

} // namespace

class TestKeyring : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void commandLineAccount();
    void noKeyring();
};

// Each row is a password that must come back from the keyring unchanged, from plain ASCII to
// non-Latin text with spaces, quotes, a colon and a backslash.
void TestKeyring::roundTrip_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("plain") << u"secret"_s;
    QTest::newRow("Chinese and spaces") << u"我的 密码 123"_s;
    QTest::newRow("quotes and colons") << u"a:b\"c'd\\e"_s;
}

void TestKeyring::roundTrip()
{
    // Skips both in the run that sets QPA_NO_KEYRING and in builds where PasswordStore reports no
    // keyring.
    if (qEnvironmentVariableIsSet("QPA_NO_KEYRING") || !PasswordStore::available())
        QSKIP("no keyring in this build or this run");
    QFETCH(QString, password);
    const QString key = CalendarSyncService::passwordKey(QUrl(u"https://dav.example/"_s), u"alice"_s);
    QVERIFY(writePassword(key, password));
    ReadResult read = readPassword(key);
    QVERIFY(read.done && read.ok);
    QCOMPARE(read.password, password);
    // Another account's key holds nothing.
    read = readPassword(CalendarSyncService::passwordKey(QUrl(u"https://dav.example/"_s), u"bob"_s));
    QVERIFY(read.done && read.ok);
    // A key with no entry still reads as ok, with a null password rather than an empty one.
    QVERIFY(read.password.isNull());

    bool removed = false;
    PasswordStore::remove(key, nullptr, [&](bool ok, const QString &) { removed = ok; });
    // The remove callback is asynchronous, so the check is polled until it reports success.
    QTRY_VERIFY(removed);
    read = readPassword(key);
    QVERIFY(read.ok);
    QVERIFY(read.password.isNull());
}

void TestKeyring::commandLineAccount()
{
    if (qEnvironmentVariableIsSet("QPA_NO_KEYRING") || !PasswordStore::available())
        QSKIP("no keyring in this build or this run");
    // DavServer::program() is empty when the server program is not installed, and the test cannot
    // run without it.
    if (DavServer::program().isEmpty())
        QSKIP("radicale is not installed (Debian: radicale)");
    DavServer server;
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    QTemporaryDir folder;
    const QString statePath = folder.filePath(u"calendarsync.dat"_s);

    // --calendar-account URL --user NAME, the password on standard input.
    QBuffer input;
    input.setData("secret\n");
    input.open(QIODevice::ReadOnly);
    // 0 means the account was checked against the server and its state was written to statePath.
    QCOMPARE(setUpCalendarAccount(server.url(), u"alice"_s, &input, statePath), 0);
    SyncState state;
    QVERIFY(SyncState::load(statePath, &state));
    QVERIFY(state.hasAccount());
    QCOMPARE(state.calendarName, u"Quorvik 日程"_s);
    // The password is in the keyring, never in the data file.
    QCOMPARE(readPassword(CalendarSyncService::passwordKey(server.url(), u"alice"_s)).password, u"secret"_s);
    QFile file(statePath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Checks the raw bytes of the data file, so the password cannot be hidden in it in any stored
    // form.
    QVERIFY(!file.readAll().contains("secret"));

    // A wrong password sets nothing up and says why.
    QBuffer wrong;
    wrong.setData("wrong\n");
    wrong.open(QIODevice::ReadOnly);
    // A separate path lets the test show that a refused setup leaves no state file behind.
    QCOMPARE(setUpCalendarAccount(server.url(), u"alice"_s, &wrong, folder.filePath(u"other.dat"_s)), 1);
    QVERIFY(!QFile::exists(folder.filePath(u"other.dat"_s)));

    // The next start finds the account, reads the password from the keyring and syncs.
    ScheduleMgr schedules;
    // The clock is fixed, so which occurrences get synced does not depend on the day the test
    // runs.
    schedules.setClock([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); });
    Schedule weekly;
    weekly.type = Weekly;
    weekly.start = QDate(2026, 12, 20);
    weekly.setDateTime(weekly.start, QTime(9, 0));
    weekly.description = u"周会"_s;
    schedules.addSchedule(weekly);
    CalendarSyncService service(&schedules, statePath);
    service.start();
    // sync() is checked before the waits below dereference it.
    QVERIFY(service.sync());
    // The single weekly schedule must end up as exactly one stored event.
    QTRY_VERIFY_WITH_TIMEOUT(server.storedEvents() == 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(service.sync()->lastFailure(), DavFailure::None, 30000);
}

void TestKeyring::noKeyring()
{
    // This case runs only in the run that sets QPA_NO_KEYRING, where the keyring lookup cannot
    // succeed.
    if (!qEnvironmentVariableIsSet("QPA_NO_KEYRING"))
        QSKIP("runs in the test without a keyring (calendarsync_no_keyring)");
    QTemporaryDir folder;
    const QString statePath = folder.filePath(u"calendarsync.dat"_s);
    // Writes only the account state; no password is stored anywhere, so start() must fall back to
    // asking.
    QVERIFY(CalendarSyncService::writeAccount(statePath, QUrl(u"https://dav.example/"_s), u"alice"_s,
                                              QUrl(u"https://dav.example/cal/"_s), u"日程"_s, {}));
    ScheduleMgr schedules;
    CalendarSyncService service(&schedules, statePath);
    service.start();
    // The user is told that the keyring did not answer and asked for the password.
    QInputDialog *prompt = nullptr;
    // The dialog appears asynchronously, so the top-level widgets are polled for up to 30 seconds
    // until a visible QInputDialog shows up.
    QTRY_VERIFY_WITH_TIMEOUT((prompt =
                                  [] {
                                      for (QWidget *widget : QApplication::topLevelWidgets()) {
                                          if (auto *dialog = qobject_cast<QInputDialog *>(widget);
                                              dialog && dialog->isVisible())
                                              return dialog;
                                      }
                                      // The cast gives both returns of the lambda the same type.
                                      return static_cast<QInputDialog *>(nullptr);
                                  }())
                                 != nullptr,
                             30000);
    // The label must mention the keyring, so the user learns why the password is being asked for.
    QVERIFY(prompt->labelText().contains(u"密钥环"_s));
    QCOMPARE(prompt->textEchoMode(), QLineEdit::Password);
    prompt->reject();
    // Cancelling the prompt leaves the service with no password.
    QVERIFY(!service.sync()->hasPassword());
}

QPA_TEST_MAIN(TestKeyring)
#include "tst_keyring.moc"
