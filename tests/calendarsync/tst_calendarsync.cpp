// Calendar sync: the reader of server XML, and two computers syncing through a real Radicale.
#include "CalDavClient.h"
#include "CalendarAccountDialog.h"
#include "CalendarSync.h"
#include "CalendarSyncService.h"
#include "DavServer.h"
#include "DavXml.h"
#include "ICalendarFile.h"
#include "Network.h"
#include "ScheduleMgr.h"
#include "SyncJob.h"
#include "TestMain.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Every Computer's clock starts at this fixed time, so due times and reminders do not depend on
// the real date.
const QDateTime kNow(QDate(2026, 12, 14), QTime(10, 0));

// One computer: its schedule list and its sync with its own state file.
struct Computer
{
    // Opens at once, so a new Computer already has its schedule list and sync object.
    explicit Computer(const QString &folder)
        : folder(folder)
    {
        open();
    }

    // The clock lambda reads this->now on each call, so a test moves time by assigning `now`. The
    // listEtags flag is applied again on every open, so a reopened Computer keeps its listing
    // mode. The password is not set here; tests set it again after each open.
    void open()
    {
        schedules = std::make_unique<ScheduleMgr>();
        schedules->setClock([this] { return now; });
        schedules->loadSchedules(folder + u"/schedules.dat"_s);
        sync = std::make_unique<CalendarSync>(schedules.get(), folder + u"/calendarsync.dat"_s);
        sync->setListEtagsOnly(listEtags);
    }

    // The program quits: the list is saved, the sync object goes.
    void close()
    {
        // The list is saved before anything is destroyed. The sync goes before the schedules
        // because it was built over schedules.get().
        schedules->saveSchedules(folder + u"/schedules.dat"_s);
        sync.reset();
        schedules.reset();
    }

    // A linear search by description that returns the first match, or nullptr when there is none.
    // Tests treat descriptions as unique keys.
    Schedule *find(const QString &description)
    {
        for (const Schedule &schedule : schedules->schedules()) {
            if (schedule.description == description)
                return const_cast<Schedule *>(&schedule);
        }
        return nullptr;
    }

    // Sorted, so comparisons between computers do not depend on list order.
    QStringList descriptions() const
    {
        QStringList list;
        for (const Schedule &schedule : schedules->schedules())
            list.append(schedule.description);
        list.sort();
        return list;
    }

    // The start date is set only for types that have one. QVERIFY in a void helper returns from
    // the helper only, so a failed add is recorded and the test goes on.
    void add(int type, const QDate &date, const QTime &time, const QString &description)
    {
        Schedule schedule;
        schedule.type = type;
        schedule.description = description;
        if (schedule.hasStart())
            schedule.start = date;
        schedule.setDateTime(date, time);
        QVERIFY(schedules->addSchedule(schedule));
    }

    // Syncs and waits for it (and for the follow-up a conflict copy asks for).
    DavFailure syncNow()
    {
        // The spy is made before syncNow(), so a finished signal emitted during that call is not
        // missed.
        QSignalSpy finished(sync.get(), &CalendarSync::finished);
        sync->syncNow();
        // Waits up to 120 s for finished and for the sync to go idle. A timeout is reported as
        // Cancelled.
        if (!QTest::qWaitFor([&] { return !finished.isEmpty() && !sync->isSyncing(); }, 120000))
            return DavFailure::Cancelled;
        // Lets queued events run, so a follow-up sync that was posted rather than started directly
        // gets the chance to begin before the second wait.
        QTest::qWait(0);
        if (!QTest::qWaitFor([&] { return !sync->isSyncing(); }, 120000))
            return DavFailure::Cancelled;
        return sync->lastFailure();
    }

    QString folder;
    bool listEtags = false; // lists ETags instead of using sync-collection
    QDateTime now = kNow;
    std::unique_ptr<ScheduleMgr> schedules;
    std::unique_ptr<CalendarSync> sync;
};

// A fresh server with one calendar, and two computers set up for it.
struct Pair
{
    // Members are built in declaration order: kind, both folders, both Computers, then the server.
    // The Computers are already open here, so the flag is set both on the field, for later
    // reopens, and on the live sync.
    explicit Pair(DavServer::Kind kind = DavServer::Kind::Radicale, bool listEtags = false)
        : kind(kind)
        , server(kind)
    {
        for (Computer *computer : {&a, &b}) {
            computer->listEtags = listEtags;
            computer->sync->setListEtagsOnly(listEtags);
        }
    }

    // True when the program for this kind is found on the PATH.
    bool installed() const { return !DavServer::program(kind).isEmpty(); }

    // Starts the server and makes the calendar; false, the reason logged, when that fails.
    bool start()
    {
        QString error;
        if (!server.start(&error)) {
            qWarning() << error;
            return false;
        }
        // Discovery, then a new calendar in the found home. The calendar is made only when
        // discovery succeeded, so `failure` holds whichever step failed first.
        CalDavClient client({server.url(), DavServer::kUser, DavServer::kPassword, {}});
        const DavDiscovery found = client.discover();
        DavFailure failure = found.failure;
        const QUrl calendar = failure == DavFailure::None ? client.makeCalendar(found.home, u"Quorvik 日程"_s, &failure)
                                                          : QUrl();
        if (failure != DavFailure::None) {
            qWarning() << "no calendar:" << calendarSyncFailureText(failure);
            return false;
        }
        // Both computers get the same account and calendar. The password is set by its own call.
        for (Computer *computer : {&a, &b}) {
            computer->sync->setAccount(server.url(), DavServer::kUser, calendar, u"Quorvik 日程"_s);
            computer->sync->setPassword(DavServer::kPassword);
        }
        return true;
    }

    DavServer::Kind kind;
    // The folders are declared before the Computers, so they exist when a and b open their files
    // in them.
    QTemporaryDir folderA, folderB;
    Computer a{folderA.path()};
    Computer b{folderB.path()};
    DavServer server;
};

// The rows of a case run against each server, its changes listed by sync-collection and by ETag.
void serverRows()
{
    // The kind is stored as an int and turned back into DavServer::Kind in pairOfRow().
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("listEtags");
    QTest::newRow("Radicale, sync-collection") << int(DavServer::Kind::Radicale) << false;
    QTest::newRow("Radicale, ETag listing") << int(DavServer::Kind::Radicale) << true;
    QTest::newRow("Xandikos, sync-collection") << int(DavServer::Kind::Xandikos) << false;
    QTest::newRow("Xandikos, ETag listing") << int(DavServer::Kind::Xandikos) << true;
}

// The pair of the current row of serverRows().
Pair pairOfRow()
{
    QFETCH(int, kind);
    QFETCH(bool, listEtags);
    return Pair(DavServer::Kind(kind), listEtags);
}

// The row's two computers and their server, started; the test skipped where the server is missing.
#define START_PAIR_OF_ROW(pair)                                                                                        \
    Pair pair = pairOfRow();                                                                                           \
    if (!pair.installed())                                                                                             \
        QSKIP("the server is not installed (Debian: radicale, xandikos)");                                             \
    QVERIFY(pair.start())

// A server that answers every request with a status, never answers at all (status 0), or
// announces a multistatus larger than any reply may be (status -1).
class BrokenServer : public QTcpServer
{
public:
    // m_status: greater than 0 sends that HTTP status, 0 never replies, and -1 announces an
    // oversized body.
    explicit BrokenServer(int status)
        : m_status(status)
    {
        // Port 0 gives a free port, which url() reads back.
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Takes every queued connection, because one signal can stand for several.
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // The request is read and thrown away. With status 0 the socket stays open and
                    // silent, so the client has to time out.
                    socket->readAll();
                    if (m_status == 0)
                        return;
                    // Announces a 104857600-byte (100 MiB) body but sends only the opening tag and
                    // keeps the socket open. brokenServer expects the client to end this as a
                    // Server failure.
                    if (m_status < 0) {
                        socket->write("HTTP/1.1 207 Multi-Status\r\nContent-Type: application/xml\r\n"
                                      "Content-Length: 104857600\r\n\r\n<d:multistatus xmlns:d=\"DAV:\">");
                        return;
                    }
                    // Any other status: a status line with that code, a 5-byte body, and then the
                    // connection is closed.
                    socket->write("HTTP/1.1 " + QByteArray::number(m_status)
                                  + " Error\r\nContent-Length: 5\r\nConnection: close\r\n\r\nerror");
                    socket->disconnectFromHost();
                });
            }
        });
    }

    // brokenServer uses this one URL both as the account address and as the calendar.
    QUrl url() const { return QUrl(u"http://127.0.0.1:%1/calendars/alice/"_s.arg(serverPort())); }

private:
    int m_status;
};

// A calendar of one event on a server that refuses a sync-collection asking for the events'
// texts (400) and offers the plain one; it knows nothing of PROPFIND (405).
class PickyServer : public QTcpServer
{
public:
    PickyServer()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
        });
    }

    QUrl url() const { return QUrl(u"http://127.0.0.1:%1/cal/"_s.arg(serverPort())); }
    // The name of each request in the order it arrived, compared by textsRefusedInTheListing.
    QStringList requests;

private:
    // Keeps a buffer per socket, because a request can arrive over several reads, or several
    // requests in one read. The loop answers every complete request in the buffer and leaves a
    // partial one for the next read.
    void serve(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        for (;;) {
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray head = buffer.left(end);
            qsizetype length = 0;
            // The header name is matched case-insensitively. mid(15) skips the 15 characters of
            // "content-length:".
            for (const QByteArray &line : head.split('\n')) {
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
            // Waits for the whole body. For example, with the header ending at 100 and a length of
            // 50, it needs 154 bytes.
            if (buffer.size() < end + 4 + length)
                return;
            const QByteArray body = buffer.mid(end + 4, length);
            // Drops the request just handled, so the next loop pass starts at the following
            // request.
            buffer.remove(0, end + 4 + length);
            const QByteArray verb = head.left(head.indexOf(' '));
            int status = 405;
            QByteArray reply;
            // This check must come first: a sync-collection that asks for texts also contains
            // "sync-collection" and would otherwise match the next branch.
            if (verb == "REPORT" && body.contains("sync-collection") && body.contains("calendar-data")) {
                status = 400;
                requests.append(u"sync-collection with texts"_s);
            } else if (verb == "REPORT" && body.contains("sync-collection")) {
                status = 207;
                requests.append(u"sync-collection"_s);
                reply = "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>/cal/e1.ics</d:href><d:propstat>"
                        "<d:prop><d:getetag>\"1\"</d:getetag></d:prop><d:status>HTTP/1.1 200 OK</d:status>"
                        "</d:propstat></d:response><d:sync-token>t1</d:sync-token></d:multistatus>";
            } else if (verb == "REPORT" && body.contains("calendar-multiget")) {
                status = 207;
                requests.append(u"multiget"_s);
                reply = "<d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:response>"
                        "<d:href>/cal/e1.ics</d:href><d:propstat><d:prop><d:getetag>\"1\"</d:getetag>"
                        "<c:calendar-data>BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//y//EN\r\n"
                        "BEGIN:VEVENT\r\nUID:e1\r\nDTSTAMP:20261214T000000Z\r\nDTSTART:20261220T090000\r\n"
                        "SUMMARY:周会\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n</c:calendar-data></d:prop>"
                        "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>";
            } else {
                // Anything else, PROPFIND included, gets 405 and is recorded by its verb.
                requests.append(QString::fromLatin1(verb));
            }
            // No Connection: close is sent, so the client can send its next request on the same
            // socket.
            socket->write("HTTP/1.1 " + QByteArray::number(status)
                          + " X\r\nContent-Type: application/xml\r\n"
                            "Content-Length: "
                          + QByteArray::number(reply.size()) + "\r\n\r\n" + reply);
        }
    }

    QHash<QTcpSocket *, QByteArray> m_buffers;
};

// An https server with a certificate no system trusts (the tests' own authority signed it for
// another name); it refuses every request's password once the connection is up.
class UntrustedServer : public QSslServer
{
public:
    UntrustedServer()
    {
        // Starts from the default configuration and adds the certificate and key from the test
        // files. The key is read as an EC key in PEM.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(
            QSslCertificate::fromPath(QStringLiteral(QPA_SOURCE_DIR "/tests/tls/site.pem")).value(0));
        QFile key(QStringLiteral(QPA_SOURCE_DIR "/tests/tls/site.key"));
        key.open(QIODevice::ReadOnly);
        tls.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec));
        setSslConfiguration(tls);
        listen(QHostAddress::LocalHost, 0);
        // Each request, once read, gets 401 and the connection is closed. A test only sees this
        // 401 after it accepts the certificate.
        connect(this, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    socket->write("HTTP/1.1 401 Unauthorized\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    socket->disconnectFromHost();
                });
            }
        });
    }

    QUrl url() const { return QUrl(u"https://127.0.0.1:%1/"_s.arg(serverPort())); }
    // The SHA-256 digest of the served certificate. A client given this value accepts the server,
    // and a refused client reports this same value.
    static QByteArray fingerprint()
    {
        return QSslCertificate::fromPath(QStringLiteral(QPA_SOURCE_DIR "/tests/tls/site.pem"))
            .value(0)
            .digest(QCryptographicHash::Sha256);
    }
};

} // namespace

class TestCalendarSync : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void davXmlRefuses_data();
    void davXmlRefuses();
    void multistatusPrefixes();
    void homeOnAnotherHost_data();
    void homeOnAnotherHost();
    void addressesAllowed_data();
    void certificate_data();
    void certificate();
    void addressesAllowed();
    void discovery_data();
    void discovery();
    void accountDialog_data();
    void accountDialog();
    void twoComputers_data();
    void twoComputers();
    void firstSyncOfMany_data();
    void firstSyncOfMany();
    void removedAfterMadeElsewhere_data();
    void removedAfterMadeElsewhere();
    void remindersStayLocal();
    void serverRestartedMidSync();
    void brokenServer_data();
    void brokenServer();
    void textsRefusedInTheListing();
    void restartWithQueuedChanges();
    void crashBeforeTheRecordWasSaved();

private:
    // Set once in initTestCase from the default kind, Radicale. The single-server tests skip when
    // it is false.
    bool m_haveServer = false;
    QTemporaryDir m_root;
};

void TestCalendarSync::initTestCase()
{
    m_haveServer = !DavServer::program().isEmpty();
    // When radicale is installed, ICalendarFile must be available too. Without a server this check
    // passes either way.
    QVERIFY(ICalendarFile::available() || !m_haveServer);
}

void TestCalendarSync::davXmlRefuses_data()
{
    QTest::addColumn<QByteArray>("xml");
    // Every row is XML the reader must reject: internal, nested, external and undeclared entities,
    // a DTD alone, two root elements, and 100 nested elements.
    QTest::newRow("internal entity") << QByteArray(
        "<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY a \"aaaaaaaaaa\">]><d:multistatus "
        "xmlns:d=\"DAV:\">&a;</d:multistatus>");
    QTest::newRow("nested entities") << QByteArray(
        "<!DOCTYPE m [<!ENTITY a \"x\"><!ENTITY b \"&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;\">]>"
        "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>&c;</d:href></d:response></d:multistatus>");
    QTest::newRow("external entity") << QByteArray(
        "<!DOCTYPE m [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><d:multistatus xmlns:d=\"DAV:\">&x;</d:multistatus>");
    QTest::newRow("undeclared entity") << QByteArray("<d:multistatus xmlns:d=\"DAV:\">&nothing;</d:multistatus>");
    QTest::newRow("DTD alone") << QByteArray("<!DOCTYPE multistatus><multistatus xmlns=\"DAV:\"/>");
    QTest::newRow("two roots") << QByteArray("<a/><b/>");
    QTest::newRow("deep") << QByteArray("<a>").repeated(100) + QByteArray("</a>").repeated(100);
}

void TestCalendarSync::davXmlRefuses()
{
    QFETCH(QByteArray, xml);
    XmlNode root;
    // Any status other than Ok passes.
    QVERIFY(DavXml::read(xml, &root) != XmlReadStatus::Ok);
}

void TestCalendarSync::multistatusPrefixes()
{
    // The same reply as three servers spell it: default namespace, "D:", "d:" with CalDAV prefix.
    const QList<QByteArray> replies = {
        "<multistatus xmlns=\"DAV:\"><response><href>/cal/a%20b.ics</href><propstat><prop><getetag>\"1\"</getetag>"
        "</prop><status>HTTP/1.1 200 OK</status></propstat></response>"
        "<response><href>/cal/gone.ics</href><status>HTTP/1.1 404 Not Found</status></response>"
        "<sync-token>tok-2</sync-token></multistatus>",
        "<D:multistatus xmlns:D=\"DAV:\"><D:response><D:href>http://h.example/cal/a b.ics</D:href><D:propstat><D:prop>"
        "<D:getetag>\"1\"</D:getetag></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>"
        "<D:response><D:href>/cal/gone.ics</D:href><D:status>HTTP/1.1 404 Not Found</D:status></D:response>"
        "<D:sync-token>tok-2</D:sync-token></D:multistatus>",
        "<x:multistatus xmlns:x=\"DAV:\"><x:response><x:href>a%20b.ics</x:href><x:propstat><x:prop><x:getetag>\"1\""
        "</x:getetag></x:prop><x:status>HTTP/1.1 200 OK</x:status></x:propstat></x:response><x:response>"
        "<x:href>https://other.example/cal/evil.ics</x:href><x:status>HTTP/1.1 200 OK</x:status></x:response>"
        "<x:response><x:href>gone.ics</x:href><x:status>HTTP/1.1 404 Not Found</x:status></x:response>"
        "<x:sync-token>tok-2</x:sync-token></x:multistatus>",
    };
    for (const QByteArray &reply : replies) {
        XmlNode root;
        QCOMPARE(DavXml::read(reply, &root), XmlReadStatus::Ok);
        QList<DavXml::Response> responses;
        QString token;
        QVERIFY(DavXml::multistatus(root, QUrl(u"http://h.example/cal/"_s), &responses, &token));
        QCOMPARE(token, u"tok-2"_s);
        // The response on another host is left out.
        QCOMPARE(responses.size(), 2);
        QCOMPARE(responses.at(0).path, u"/cal/a b.ics"_s);
        QCOMPARE(responses.at(0).status, 200);
        // Property names use the {namespace}local form, so the same lookup works whatever prefix
        // the server chose.
        QVERIFY(responses.at(0).prop.child(u"{DAV:}getetag"));
        QCOMPARE(responses.at(0).prop.child(u"{DAV:}getetag")->text, u"\"1\""_s);
        QCOMPARE(responses.at(1).path, u"/cal/gone.ics"_s);
        QCOMPARE(responses.at(1).status, 404);
    }
}

void TestCalendarSync::homeOnAnotherHost_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("expected");
    // Only the same-host path and the https sibling host under the same domain resolve. The other
    // rows expect an invalid URL, which is compared as an empty string.
    const QString icloud = u"https://caldav.icloud.com/123/principal/"_s;
    QTest::newRow("same host, path") << icloud << u"/123/calendars/"_s << u"https://caldav.icloud.com/123/calendars/"_s;
    QTest::newRow("sibling host of the domain") << icloud << u"https://p42-caldav.icloud.com:443/123/calendars/"_s
                                                << u"https://p42-caldav.icloud.com:443/123/calendars/"_s;
    QTest::newRow("another domain") << icloud << u"https://caldav.evil.example/123/"_s << QString();
    QTest::newRow("domain as a prefix") << icloud << u"https://icloud.com.evil.example/123/"_s << QString();
    QTest::newRow("down to http") << icloud << u"http://p42-caldav.icloud.com/123/"_s << QString();
    QTest::newRow("loopback stays on its port")
        << u"http://127.0.0.1:5232/alice/"_s << u"http://127.0.0.1:6000/alice/"_s << QString();
}

void TestCalendarSync::homeOnAnotherHost()
{
    QFETCH(QString, base);
    QFETCH(QString, href);
    QFETCH(QString, expected);
    XmlNode node;
    XmlNode hrefNode;
    hrefNode.name = u"{DAV:}href"_s;
    hrefNode.text = href;
    node.children.append(hrefNode);
    const QUrl url = DavXml::hrefUrl(node, QUrl(base), true);
    QCOMPARE(url.isValid() ? url.toString() : QString(), expected);
}

void TestCalendarSync::certificate_data()
{
    // accepted is the fingerprint given to the client. failure and status are the outcome expected
    // from one PROPFIND.
    QTest::addColumn<QByteArray>("accepted");
    QTest::addColumn<int>("failure");
    QTest::addColumn<int>("status");
    // With no fingerprint accepted, the TLS check fails before any HTTP reply arrives, so the
    // status is 0.
    QTest::newRow("nothing accepted") << QByteArray() << int(DavFailure::Certificate) << 0;
    QTest::newRow("another certificate accepted")
        << QCryptographicHash::hash("other", QCryptographicHash::Sha256) << int(DavFailure::Certificate) << 0;
    // With the matching fingerprint the request gets through. The server's 401 then shows as
    // status 401 with failure None at this level.
    QTest::newRow("this certificate accepted") << UntrustedServer::fingerprint() << int(DavFailure::None) << 401;
}

void TestCalendarSync::certificate()
{
    // The server side reads an EC key from PEM, which only the OpenSSL backend does (the Windows
    // build has Schannel).
    if (!QSslSocket::supportsSsl() || QSslSocket::activeBackend() != u"openssl")
        QSKIP("the test's TLS server needs Qt's OpenSSL backend");
    QFETCH(QByteArray, accepted);
    QFETCH(int, failure);
    QFETCH(int, status);
    UntrustedServer server;
    // The fourth field is the accepted certificate fingerprint.
    CalDavClient client({server.url(), u"alice"_s, u"secret"_s, accepted});
    const DavReply reply = client.send("PROPFIND", server.url());
    QCOMPARE(int(reply.failure), failure);
    QCOMPARE(reply.status, status);
    // A refused certificate is named by its fingerprint, for the user to accept.
    if (failure == int(DavFailure::Certificate))
        QCOMPARE(reply.certificate, UntrustedServer::fingerprint());
    // The user's answer is asked in words.
    QVERIFY(!calendarSyncFailureText(DavFailure::Certificate).isEmpty());
}

void TestCalendarSync::addressesAllowed_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("https") << u"https://dav.example/"_s << true;
    QTest::newRow("http elsewhere") << u"http://dav.example/"_s << false;
    QTest::newRow("http loopback") << u"http://127.0.0.1:5232/"_s << true;
    QTest::newRow("http localhost") << u"http://localhost:5232/"_s << true;
    QTest::newRow("http IPv6 loopback") << u"http://[::1]:5232/"_s << true;
    QTest::newRow("http private network") << u"http://192.168.1.2/"_s << false;
    QTest::newRow("http named like loopback") << u"http://127.0.0.1.example/"_s << false;
    QTest::newRow("file") << u"file:///etc/passwd"_s << false;
    QTest::newRow("no host") << u"https:///x"_s << false;
}

void TestCalendarSync::addressesAllowed()
{
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    QCOMPARE(CalDavClient::allowedAddress(QUrl(url)), allowed);
}

void TestCalendarSync::discovery_data()
{
    // "CALENDAR" in path marks a row that starts from the made calendar's own URL. closedPort
    // stops the server before discovery runs.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("closedPort");
    QTest::addColumn<int>("failure");
    QTest::addColumn<int>("calendars");
    QTest::newRow("server root") << u"/"_s << u"secret"_s << false << int(DavFailure::None) << 1;
    QTest::newRow("well-known path") << u"/.well-known/caldav"_s << u"secret"_s << false << int(DavFailure::None) << 1;
    QTest::newRow("the calendar itself") << u"CALENDAR"_s << u"secret"_s << false << int(DavFailure::None) << 1;
    QTest::newRow("wrong password") << u"/"_s << u"wrong"_s << false << int(DavFailure::Authentication) << 0;
    QTest::newRow("nobody there") << u"/"_s << u"secret"_s << true << int(DavFailure::Connection) << 0;
}

void TestCalendarSync::discovery()
{
    if (!m_haveServer)
        QSKIP("radicale is not installed (Debian: radicale)");
    QFETCH(QString, path);
    QFETCH(QString, password);
    QFETCH(bool, closedPort);
    QFETCH(int, failure);
    QFETCH(int, calendars);
    DavServer server;
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));

    // A new account holds no calendar until one is made.
    CalDavClient setup({server.url(), DavServer::kUser, DavServer::kPassword, {}});
    // On a fresh server, discovery succeeds and finds the home, but no calendars.
    DavDiscovery empty = setup.discover();
    QCOMPARE(empty.failure, DavFailure::None);
    QVERIFY(empty.calendars.isEmpty());
    QVERIFY(empty.home.isValid());
    DavFailure made = DavFailure::Server;
    const QUrl calendar = setup.makeCalendar(empty.home, u"Quorvik 日程"_s, &made);
    QCOMPARE(made, DavFailure::None);

    // Every other row starts from a path on the server, and the client must find the calendar from
    // there.
    const QUrl start = path == u"CALENDAR" ? calendar : server.url(path);
    // With the server stopped, the connection is refused, which the row expects as a Connection
    // failure.
    if (closedPort)
        server.stop();
    CalDavClient client({start, DavServer::kUser, password, {}});
    const DavDiscovery found = client.discover();
    QCOMPARE(int(found.failure), failure);
    QCOMPARE(found.calendars.size(), calendars);
    if (calendars) {
        // Only the path is compared, not the whole URL.
        QCOMPARE(found.calendars.first().url.path(), calendar.path());
        QCOMPARE(found.calendars.first().name, u"Quorvik 日程"_s);
    }
}

void TestCalendarSync::accountDialog_data()
{
    // An empty address means the local server's URL. The status text is expected either in the
    // status label or as an entry of the calendars box.
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("status");
    QTest::newRow("found") << QString() << u"secret"_s << u"Quorvik 日程"_s;
    QTest::newRow("wrong password") << QString() << u"wrong"_s << calendarSyncFailureText(DavFailure::Authentication);
    QTest::newRow("plain http elsewhere")
        << u"http://dav.example/"_s << u"secret"_s << calendarSyncFailureText(DavFailure::Address);
    // Nothing is expected to answer on port 9, so the row expects a Connection failure.
    QTest::newRow("nobody there") << u"https://127.0.0.1:9/"_s << u"secret"_s
                                  << calendarSyncFailureText(DavFailure::Connection);
}

void TestCalendarSync::accountDialog()
{
    if (!m_haveServer)
        QSKIP("radicale is not installed (Debian: radicale)");
    QFETCH(QString, address);
    QFETCH(QString, password);
    QFETCH(QString, status);
    DavServer server;
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    QTemporaryDir folder;
    ScheduleMgr schedules;
    CalendarSyncService service(&schedules, folder.filePath(u"calendarsync.dat"_s));
    CalendarAccountDialog dialog(&service);
    dialog.findChild<QLineEdit *>(u"server"_s)->setText(address.isEmpty() ? server.url().toString() : address);
    dialog.findChild<QLineEdit *>(u"user"_s)->setText(u"alice"_s);
    dialog.findChild<QLineEdit *>(u"password"_s)->setText(password);
    dialog.show();
    dialog.findChild<QPushButton *>(u"find"_s)->click();
    auto *label = dialog.findChild<QLabel *>(u"status"_s);
    auto *calendars = dialog.findChild<QComboBox *>(u"calendars"_s);
    // The outcome, in words.
    QTRY_VERIFY_WITH_TIMEOUT(label->text().contains(status) || calendars->findText(status, Qt::MatchContains) >= 0,
                             30000);
    // Failure rows leave the box empty and must not have saved an account.
    if (calendars->count() == 0) {
        QVERIFY(!service.hasAccount());
        return;
    }
    // No calendar yet: saving makes "Quorvik 日程" and syncs with it.
    QCOMPARE(calendars->count(), 1);
    // Saving makes the calendar on the server and starts a sync, both checked below.
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save)->click();
    QTRY_VERIFY_WITH_TIMEOUT(dialog.result() == QDialog::Accepted, 30000);
    QVERIFY(service.hasAccount());
    QCOMPARE(service.sync()->state().calendarName, u"Quorvik 日程"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!service.sync()->isSyncing() && service.sync()->lastFailure() == DavFailure::None, 30000);
    CalDavClient client({server.url(), DavServer::kUser, DavServer::kPassword, {}});
    // The server now holds exactly one calendar.
    QCOMPARE(client.discover().calendars.size(), 1);
}

void TestCalendarSync::twoComputers_data()
{
    serverRows();
}

void TestCalendarSync::twoComputers()
{
    START_PAIR_OF_ROW(pair);
    Computer &a = pair.a, &b = pair.b;

    // Adds on each side.
    a.add(Weekly, QDate(2026, 12, 20), QTime(9, 0), u"周会"_s);
    a.add(OnlyToday, QDate(2026, 12, 25), QTime(8, 30), u"看牙医"_s);
    b.add(EveryDay, QDate(2026, 12, 14), QTime(22, 0), u"吃药"_s);
    b.add(Monthly, QDate(2026, 12, 31), QTime(12, 0), u"交房租"_s);
    // Three syncs in order A, B, A. A sends its two events; B gets them and sends its own; A then
    // gets B's.
    QCOMPARE(a.syncNow(), DavFailure::None);
    QCOMPARE(b.syncNow(), DavFailure::None);
    QCOMPARE(a.syncNow(), DavFailure::None);
    const QStringList all = {u"交房租"_s, u"吃药"_s, u"周会"_s, u"看牙医"_s};
    QCOMPARE(a.descriptions(), all);
    QCOMPARE(b.descriptions(), all);
    // One stored event per schedule.
    QCOMPARE(pair.server.storedEvents(), 4);
    // The rule and the day came across, not only the text.
    const Schedule *rent = a.find(u"交房租"_s);
    QVERIFY(rent);
    QCOMPARE(rent->type, int(Monthly));
    QCOMPARE(rent->anchor(), QDate(2026, 12, 31));
    QCOMPARE(rent->time(), QTime(12, 0));
    QCOMPARE(b.find(u"看牙医"_s)->datetime, QDateTime(QDate(2026, 12, 25), QTime(8, 30)));

    // An edit on each side.
    QCOMPARE(a.schedules->editSchedule(a.find(u"周会"_s)->id, Weekly, QDate(2026, 12, 21), QTime(10, 0),
                                       u"周会（改到周一）"_s),
             ScheduleMgr::EditResult::Changed);
    QCOMPARE(b.schedules->editSchedule(b.find(u"吃药"_s)->id, EveryDay, QDate(2026, 12, 14), QTime(21, 0), u"吃药"_s),
             ScheduleMgr::EditResult::Changed);
    // A delete on each side.
    a.schedules->removeSchedule(a.find(u"交房租"_s)->id);
    b.schedules->removeSchedule(b.find(u"看牙医"_s)->id);
    QCOMPARE(a.syncNow(), DavFailure::None);
    QCOMPARE(b.syncNow(), DavFailure::None);
    QCOMPARE(a.syncNow(), DavFailure::None);
    const QStringList edited = {u"吃药"_s, u"周会（改到周一）"_s};
    QCOMPARE(a.descriptions(), edited);
    QCOMPARE(b.descriptions(), edited);
    QCOMPARE(a.find(u"吃药"_s)->time(), QTime(21, 0));
    QCOMPARE(b.find(u"周会（改到周一）"_s)->anchor(), QDate(2026, 12, 21));
    // Only the two kept events remain on the server.
    QCOMPARE(pair.server.storedEvents(), 2);

    // A conflict each way: both edit one event; whoever syncs second keeps both versions.
    a.schedules->editSchedule(a.find(u"吃药"_s)->id, EveryDay, QDate(2026, 12, 14), QTime(21, 0), u"吃药 A"_s);
    b.schedules->editSchedule(b.find(u"吃药"_s)->id, EveryDay, QDate(2026, 12, 14), QTime(21, 0), u"吃药 B"_s);
    b.schedules->editSchedule(b.find(u"周会（改到周一）"_s)->id, Weekly, QDate(2026, 12, 21), QTime(10, 0),
                              u"周会 B"_s);
    a.schedules->editSchedule(a.find(u"周会（改到周一）"_s)->id, Weekly, QDate(2026, 12, 21), QTime(10, 0),
                              u"周会 A"_s);
    QCOMPARE(a.syncNow(), DavFailure::None); // A's 吃药 and 周会 reach the server first
    QCOMPARE(b.syncNow(), DavFailure::None); // B: the server's versions win, B's kept as copies
    QCOMPARE(a.syncNow(), DavFailure::None);
    const QStringList both = {u"吃药 A"_s, u"吃药 B"_s, u"周会 A"_s, u"周会 B"_s};
    QCOMPARE(a.descriptions(), both);
    QCOMPARE(b.descriptions(), both);
    // Four events: two schedules, each with two versions.
    QCOMPARE(pair.server.storedEvents(), 4);

    // Removed on one side while edited on the other: the edit is not lost.
    a.schedules->removeSchedule(a.find(u"周会 A"_s)->id);
    b.schedules->editSchedule(b.find(u"周会 A"_s)->id, Weekly, QDate(2026, 12, 21), QTime(11, 0), u"周会 A"_s);
    QCOMPARE(a.syncNow(), DavFailure::None);
    QCOMPARE(b.syncNow(), DavFailure::None);
    QCOMPARE(a.syncNow(), DavFailure::None);
    QCOMPARE(a.descriptions(), both);
    QCOMPARE(a.find(u"周会 A"_s)->time(), QTime(11, 0));
    // And the other way round: edited on the server, removed here before a sync: it comes back.
    a.schedules->editSchedule(a.find(u"吃药 B"_s)->id, EveryDay, QDate(2026, 12, 14), QTime(7, 0), u"吃药 B"_s);
    QCOMPARE(a.syncNow(), DavFailure::None);
    b.schedules->removeSchedule(b.find(u"吃药 B"_s)->id);
    QCOMPARE(b.syncNow(), DavFailure::None);
    QCOMPARE(b.descriptions(), both);
    QCOMPARE(b.find(u"吃药 B"_s)->time(), QTime(7, 0));

    // Nothing left to do: a further sync changes nothing on either side.
    QCOMPARE(a.syncNow(), DavFailure::None);
    QCOMPARE(b.syncNow(), DavFailure::None);
    QCOMPARE(a.descriptions(), both);
    QCOMPARE(b.descriptions(), both);
    QCOMPARE(pair.server.storedEvents(), 4);
}

void TestCalendarSync::firstSyncOfMany_data()
{
    serverRows();
}

// A calendar comes down to a fresh computer, each event once and whole: with Radicale's
// sync-collection the texts come with the listing, in the other rows by one calendar-query.
void TestCalendarSync::firstSyncOfMany()
{
    START_PAIR_OF_ROW(pair);
    Computer &a = pair.a, &b = pair.b;
    // 40 events, enough to show each event arrives once.
    constexpr int kEvents = 40;
    QStringList expected;
    for (int i = 0; i < kEvents; ++i) {
        // Each event gets its own date and time. For example, i = 13 gives 2027-01-14 at 08:13 (7
        // + 13 % 12 hours and 13 % 60 minutes).
        a.add(Monthly, QDate(2027, 1, 1).addDays(i), QTime(7 + i % 12, i % 60), u"账单 %1"_s.arg(i));
        // The expected list includes the time, so both the text and the time must arrive intact.
        expected.append(u"账单 %1 %2"_s.arg(i).arg(QTime(7 + i % 12, i % 60).toString(u"HH:mm"_s)));
    }
    QCOMPARE(a.syncNow(), DavFailure::None);
    QCOMPARE(b.syncNow(), DavFailure::None);
    QStringList arrived;
    for (const Schedule &schedule : b.schedules->schedules())
        arrived.append(schedule.description + u' ' + schedule.time().toString(u"HH:mm"_s));
    arrived.sort();
    expected.sort();
    QCOMPARE(arrived, expected);
    // B's sync state records exactly one entry per event.
    QCOMPARE(b.sync->state().events.size(), kEvents);
    // Known now: a further sync brings nothing.
    QSignalSpy listChanged(b.schedules.get(), &ScheduleMgr::listChanged);
    QCOMPARE(b.syncNow(), DavFailure::None);
    QCOMPARE(listChanged.size(), 0);
}

void TestCalendarSync::removedAfterMadeElsewhere_data()
{
    serverRows();
}

// An event made on A after A's last listing, removed on B before A's next sync: a server may
// leave such an event out of A's next listing altogether. It goes on A all the same, across a
// restart of A in between.
void TestCalendarSync::removedAfterMadeElsewhere()
{
    START_PAIR_OF_ROW(pair);
    Computer &a = pair.a, &b = pair.b;
    a.add(Weekly, QDate(2026, 12, 20), QTime(9, 0), u"周会"_s);
    a.add(Monthly, QDate(2026, 12, 31), QTime(12, 0), u"交房租"_s);
    QCOMPARE(a.syncNow(), DavFailure::None);
    // A restart: A's next sync must work from what its files hold. The password is set again
    // because open() does not set it.
    a.close();
    a.open();
    a.sync->setPassword(DavServer::kPassword);
    QCOMPARE(b.syncNow(), DavFailure::None);
    b.schedules->removeSchedule(b.find(u"交房租"_s)->id);
    QCOMPARE(b.syncNow(), DavFailure::None);
    QCOMPARE(pair.server.storedEvents(), 1);

    // A has to drop the removed event even if its listing leaves that event out.
    QCOMPARE(a.syncNow(), DavFailure::None);
    QCOMPARE(a.descriptions(), QStringList({u"周会"_s}));
    // Nothing more comes of it.
    QCOMPARE(a.syncNow(), DavFailure::None);
    QCOMPARE(b.syncNow(), DavFailure::None);
    QCOMPARE(a.descriptions(), QStringList({u"周会"_s}));
    QCOMPARE(b.descriptions(), QStringList({u"周会"_s}));
    QCOMPARE(pair.server.storedEvents(), 1);
}

void TestCalendarSync::remindersStayLocal()
{
    if (!m_haveServer)
        QSKIP("radicale is not installed (Debian: radicale)");
    Pair pair;
    QVERIFY(pair.start());
    Computer &a = pair.a, &b = pair.b;
    a.add(OnlyToday, QDate(2026, 12, 14), QTime(10, 30), u"开会"_s);
    a.add(EveryDay, QDate(2026, 12, 14), QTime(10, 45), u"喝水"_s);
    QCOMPARE(a.syncNow(), DavFailure::None);
    QCOMPARE(b.syncNow(), DavFailure::None);
    QCOMPARE(b.descriptions(), QStringList({u"喝水"_s, u"开会"_s}));

    // Both fall due on A; one is snoozed, then dismissed, the other snoozed.
    a.now = QDateTime(QDate(2026, 12, 14), QTime(11, 0));
    a.schedules->onTimeout();
    QCOMPARE(a.schedules->reminders().size(), 2);
    // Both are snoozed by 10, then the clock moves 15 minutes on, so both ring again before
    // dismissAll.
    a.schedules->snooze({a.find(u"开会"_s)->id, a.find(u"喝水"_s)->id}, 10);
    QCOMPARE(a.syncNow(), DavFailure::None);
    a.now = a.now.addSecs(15 * 60);
    a.schedules->onTimeout();
    a.schedules->dismissAll();
    // Dismissing removes the one-off event from A's list. The checks below show this removal is
    // not sent to the server.
    QVERIFY(!a.find(u"开会"_s));
    QCOMPARE(a.syncNow(), DavFailure::None);
    QCOMPARE(b.syncNow(), DavFailure::None);
    // The server still has both events as they were; the snooze copies never went up.
    QCOMPARE(pair.server.storedEvents(), 2);
    QCOMPARE(b.descriptions(), QStringList({u"喝水"_s, u"开会"_s}));
    QCOMPARE(b.find(u"开会"_s)->datetime, QDateTime(QDate(2026, 12, 14), QTime(10, 30)));
}

void TestCalendarSync::serverRestartedMidSync()
{
    if (!m_haveServer)
        QSKIP("radicale is not installed (Debian: radicale)");
    Pair pair;
    QVERIFY(pair.start());
    Computer &a = pair.a, &b = pair.b;
    // 120 events, so the upload is still going when the server is stopped.
    constexpr int kEvents = 120;
    for (int i = 0; i < kEvents; ++i)
        a.add(Yearly, QDate(2027, 1, 1).addDays(i), QTime(9, 0), u"生日 %1"_s.arg(i));

    // Both spies are made before syncNow(), so signals emitted during the call are counted.
    QSignalSpy finished(a.sync.get(), &CalendarSync::finished);
    QSignalSpy named(a.schedules.get(), &ScheduleMgr::listChanged);
    a.sync->syncNow();
    // Sending them leaves the list alone: each has its identity already.
    QCOMPARE(named.size(), 0);
    // Stopped once the first events are stored, while the rest are on their way.
    QTRY_VERIFY_WITH_TIMEOUT(pair.server.storedEvents() > 0 || !finished.isEmpty(), 60000);
    pair.server.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty() && !a.sync->isSyncing(), 60000);
    const int stored = pair.server.storedEvents();
    // Fewer than all were stored, and the failure was reported.
    QVERIFY(stored < kEvents);
    QVERIFY(a.sync->lastFailure() != DavFailure::None);

    QString error;
    // Restarts on the same port and storage, so the events already stored are still there.
    QVERIFY2(pair.server.start(&error), qPrintable(error));
    QCOMPARE(a.syncNow(), DavFailure::None);
    // The second sync completes the upload without storing anything twice.
    QCOMPARE(pair.server.storedEvents(), kEvents);
    // The events come down as one change of the list (one save of schedules.dat), not one each.
    QSignalSpy listChanged(b.schedules.get(), &ScheduleMgr::listChanged);
    QCOMPARE(b.syncNow(), DavFailure::None);
    QCOMPARE(b.schedules->schedules().size(), kEvents);
    QCOMPARE(listChanged.size(), 1);
    // A's own list still has 120 events.
    QCOMPARE(a.schedules->schedules().size(), kEvents);
}

void TestCalendarSync::brokenServer_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("failure");
    QTest::newRow("500") << 500 << int(DavFailure::Server);
    QTest::newRow("never answers") << 0 << int(DavFailure::Timeout);
    QTest::newRow("wrong password") << 401 << int(DavFailure::Authentication);
    QTest::newRow("100 MiB announced") << -1 << int(DavFailure::Server);
}

void TestCalendarSync::brokenServer()
{
    QFETCH(int, status);
    QFETCH(int, failure);
    BrokenServer server(status);
    // A short request timeout lets the never-answering row fail quickly. It is reset to 0 below,
    // before any check can return early.
    setRequestTimeoutForTest(500);
    QTemporaryDir folder;
    Computer a(folder.path());
    // The server URL serves both as the account address and as the calendar.
    a.sync->setAccount(server.url(), u"alice"_s, server.url(), u"日程"_s);
    a.sync->setPassword(u"secret"_s);
    // Periodic mode is turned on so that the retry interval below is computed.
    a.sync->setPeriodic(true);
    a.add(Weekly, QDate(2026, 12, 20), QTime(9, 0), u"周会"_s);
    QSignalSpy problems(a.sync.get(), &CalendarSync::problem);
    // Three failing rounds. consecutiveFailures must read 1, 2 and then 3.
    for (int round = 1; round <= 3; ++round) {
        // Without ICalendarFile, the loop and the checks after it are skipped.
        if (!ICalendarFile::available())
            break;
        QCOMPARE(int(a.syncNow()), failure);
        QCOMPARE(a.sync->consecutiveFailures(), round);
    }
    setRequestTimeoutForTest(0);
    if (!ICalendarFile::available())
        return;
    // Told once, in words, however often it fails; the tries wait longer each time.
    QCOMPARE(problems.size(), 1);
    QVERIFY(problems.first().first().toString().contains(calendarSyncFailureText(DavFailure(failure))));
    // After three failures in a row, the next try waits 60 minutes.
    QCOMPARE(a.sync->nextIntervalMinutes(), 60);
    // Nothing local was lost or changed.
    QCOMPARE(a.descriptions(), QStringList({u"周会"_s}));
}

// A server that will not send the texts with its listing is asked again for the listing alone,
// and its sync-collection is used from then on.
void TestCalendarSync::textsRefusedInTheListing()
{
    PickyServer server;
    QTemporaryDir folder;
    Computer a(folder.path());
    a.sync->setAccount(server.url(), u"alice"_s, server.url(), u"日程"_s);
    a.sync->setPassword(u"secret"_s);
    // The first sync sends the sync-collection with texts, is refused with 400, retries the plain
    // listing, then fetches the event with a multiget.
    QCOMPARE(a.syncNow(), DavFailure::None);
    QCOMPARE(a.descriptions(), QStringList({u"周会"_s}));
    // The token from the plain listing, t1, is kept in the state.
    QCOMPARE(a.sync->state().syncToken, u"t1"_s);
    QCOMPARE(server.requests, QStringList({u"sync-collection with texts"_s, u"sync-collection"_s, u"multiget"_s}));
    // With a token, the listing alone from the start.
    server.requests.clear();
    // With a token, only the plain listing is sent. Its ETag "1" is already known, so no multiget
    // follows.
    QCOMPARE(a.syncNow(), DavFailure::None);
    QCOMPARE(server.requests, QStringList({u"sync-collection"_s}));
    QCOMPARE(a.descriptions(), QStringList({u"周会"_s}));
}

void TestCalendarSync::restartWithQueuedChanges()
{
    if (!m_haveServer)
        QSKIP("radicale is not installed (Debian: radicale)");
    Pair pair;
    QVERIFY(pair.start());
    Computer &a = pair.a, &b = pair.b;
    a.add(Weekly, QDate(2026, 12, 20), QTime(9, 0), u"周会"_s);
    a.add(Monthly, QDate(2026, 12, 31), QTime(12, 0), u"交房租"_s);
    QCOMPARE(a.syncNow(), DavFailure::None);

    // Offline: an add, an edit and a delete wait; the sync fails; the program quits.
    pair.server.stop();
    a.add(Yearly, QDate(2027, 3, 8), QTime(8, 0), u"节日"_s);
    a.schedules->editSchedule(a.find(u"周会"_s)->id, Weekly, QDate(2026, 12, 22), QTime(9, 0), u"周会（周二）"_s);
    a.schedules->removeSchedule(a.find(u"交房租"_s)->id);
    QVERIFY(a.syncNow() != DavFailure::None);
    // Closing saves the list, so the changes must survive in schedules.dat.
    a.close();

    // Started again, server back: the queued changes go up.
    a.open();
    // After the restart, the local list already shows the edit, the add and the delete.
    QCOMPARE(a.descriptions(), QStringList({u"周会（周二）"_s, u"节日"_s}));
    a.sync->setPassword(DavServer::kPassword);
    QString error;
    // The server comes back on the same port and storage as before.
    QVERIFY2(pair.server.start(&error), qPrintable(error));
    QCOMPARE(a.syncNow(), DavFailure::None);
    QCOMPARE(b.syncNow(), DavFailure::None);
    QCOMPARE(b.descriptions(), QStringList({u"周会（周二）"_s, u"节日"_s}));
    // Two events: the edited one and the added one. The deleted event is gone from the server.
    QCOMPARE(pair.server.storedEvents(), 2);
}

void TestCalendarSync::crashBeforeTheRecordWasSaved()
{
    if (!m_haveServer)
        QSKIP("radicale is not installed (Debian: radicale)");
    Pair pair;
    QVERIFY(pair.start());
    Computer &a = pair.a, &b = pair.b;
    a.add(Weekly, QDate(2026, 12, 20), QTime(9, 0), u"周会"_s);
    a.add(Yearly, QDate(2027, 3, 8), QTime(8, 0), u"节日"_s);
    QCOMPARE(a.syncNow(), DavFailure::None);
    const QString record = pair.folderB.filePath(u"calendarsync.dat"_s);
    // Keeps B's record from before B's first sync, to put back later.
    QFile::copy(record, record + u".before"_s);
    QCOMPARE(b.syncNow(), DavFailure::None);
    QCOMPARE(b.descriptions(), QStringList({u"周会"_s, u"节日"_s}));

    // The schedules reached schedules.dat, the record did not: B's next start has the events
    // without knowing them. They are matched on the server, not sent again nor doubled.
    b.close();
    QFile::remove(record);
    QFile::rename(record + u".before"_s, record);
    b.open();
    b.sync->setPassword(DavServer::kPassword);
    // The sync must tie both local events to the server's copies instead of uploading them again.
    QCOMPARE(b.syncNow(), DavFailure::None);
    QCOMPARE(b.descriptions(), QStringList({u"周会"_s, u"节日"_s}));
    QCOMPARE(pair.server.storedEvents(), 2);
    // Two entries in the record: one per event, with no duplicates.
    QCOMPARE(b.sync->state().events.size(), 2);
    // And they stay tied: an edit on B reaches A.
    b.schedules->editSchedule(b.find(u"节日"_s)->id, Yearly, QDate(2027, 3, 8), QTime(9, 0), u"节日"_s);
    // The edit goes up as a change to the existing event, and A receives it.
    QCOMPARE(b.syncNow(), DavFailure::None);
    QCOMPARE(a.syncNow(), DavFailure::None);
    QCOMPARE(a.find(u"节日"_s)->time(), QTime(9, 0));
    QCOMPARE(a.descriptions(), QStringList({u"周会"_s, u"节日"_s}));
}

QPA_TEST_MAIN(TestCalendarSync)
#include "tst_calendarsync.moc"
