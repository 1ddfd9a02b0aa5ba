// The request helper against a real HTTP server on the loopback: time limit, size limit while
// the reply arrives, the redirect rule, web addresses only, and reports that never starve pages.
#include "Network.h"
#include "TestMain.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

const QString kTls = QStringLiteral(QPA_SOURCE_DIR "/tests/tls/");

// Answers by path: /ok, /stall (headers, then nothing), /flood (an endless body), /huge-length
// (announces 100 MB), /bytes?n=N (N bytes, then the end), /same (redirects on the host), /other
// (redirects to another host name of this machine), /file (redirects to a local file), /plain
// (redirects to the same address over http), /hang (never answers). Over https with the test
// certificate when secure.
class HostileServer
{
public:
    explicit HostileServer(bool secure = false)
        : m_secure(secure)
    {
        if (secure) {
            auto *tls = new QSslServer;
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            configuration.setLocalCertificateChain(QSslCertificate::fromPath(kTls + u"site.pem"_s));
            QFile key(kTls + u"site.key"_s);
            key.open(QIODevice::ReadOnly);
            configuration.setPrivateKey(QSslKey(&key, QSsl::Ec));
            tls->setSslConfiguration(configuration);
            m_server.reset(tls);
        } else {
            m_server.reset(new QTcpServer);
        }
        m_server->listen(QHostAddress::LocalHost);
        QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, m_server.get(), [this] {
            while (QTcpSocket *socket = m_server->nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
    }

    quint16 serverPort() const { return m_server->serverPort(); }
    QString url(const QString &path) const
    {
        return u"%1://127.0.0.1:%2%3"_s.arg(m_secure ? u"https"_s : u"http"_s).arg(serverPort()).arg(path);
    }
    qint64 floodSent = 0;

private:
    bool m_secure = false;
    std::unique_ptr<QTcpServer> m_server;

    void answer(QTcpSocket *socket)
    {
        const QByteArray request = socket->readAll();
        const QByteArray path = request.split(' ').value(1);
        if (path == "/ok") {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        } else if (path == "/stall") {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc");
        } else if (path == "/huge-length") {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n");
            socket->write(QByteArray(1000, 'x'));
        } else if (path == "/flood") {
            socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            auto *timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [this, socket] {
                // Keeps a few chunks queued; stops by itself after 64 MiB.
                while (socket->bytesToWrite() < 256 * 1024 && floodSent < 64 * 1024 * 1024) {
                    socket->write(QByteArray(64 * 1024, '<'));
                    floodSent += 64 * 1024;
                }
            });
            timer->start(1);
        } else if (path.startsWith("/bytes?n=")) {
            const qsizetype size = path.mid(9).toLongLong();
            // No length announced: only what arrives can tell the size.
            socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            socket->write(QByteArray(size, 'x'));
            socket->disconnectFromHost();
        } else if (path == "/same") {
            socket->write("HTTP/1.1 302 Found\r\nLocation: /ok\r\nContent-Length: 0\r\n\r\n");
        } else if (path == "/other") {
            socket->write("HTTP/1.1 302 Found\r\nLocation: http://localhost:" + QByteArray::number(serverPort())
                          + "/ok\r\nContent-Length: 0\r\n\r\n");
        } else if (path == "/plain") {
            socket->write("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:" + QByteArray::number(serverPort())
                          + "/ok\r\nContent-Length: 0\r\n\r\n");
        } else if (path == "/file") {
            socket->write("HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n\r\n");
        }
        // "/hang" and anything else: no answer at all.
    }
};

// Waits for reply to finish and returns its body through the helper.
QByteArray finish(QNetworkReply *reply)
{
    if (!reply)
        return "<no reply>";
    if (reply->isRunning()) {
        QSignalSpy done(reply, &QNetworkReply::finished);
        if (!done.wait(20000))
            return "<still running>";
    }
    const QByteArray body = replyBody(reply);
    reply->deleteLater();
    return body;
}

} // namespace

class TestNetwork : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Network::setManager(new QNetworkAccessManager);
        Network::manager()->setProxy(QNetworkProxy::NoProxy);
        // The test authority, as the e2e build trusts it; no other.
        setTrustedCertificateAuthoritiesForTest(kTls + u"ca.pem"_s);
    }
    void cleanupTestCase() { Network::setManager(nullptr); }
    void cleanup() { setRequestTimeoutForTest(0); }

    void answers_data();
    void answers();
    void floodIsAbortedWhileArriving();
    void sizeLimit_data();
    void sizeLimit();
    void onlyWebAddresses_data();
    void onlyWebAddresses();
    void hungReportsNeverStarvePages();
};

void TestNetwork::answers_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("body");
    // A list over https (as it must be), the weather over http (as its service may be).
    for (const RequestKind kind : {RequestKind::List, RequestKind::Weather}) {
        const QByteArray k = kind == RequestKind::List ? "https list: " : "http weather: ";
        QTest::newRow(k + "plain") << u"/ok"_s << int(kind) << QByteArray("ok");
        QTest::newRow(k + "headers then nothing") << u"/stall"_s << int(kind) << QByteArray();
        QTest::newRow(k + "no answer") << u"/hang"_s << int(kind) << QByteArray();
        QTest::newRow(k + "announced 100 MB") << u"/huge-length"_s << int(kind) << QByteArray();
        QTest::newRow(k + "redirect on the host") << u"/same"_s << int(kind) << QByteArray("ok");
        QTest::newRow(k + "redirect to another host") << u"/other"_s << int(kind) << QByteArray();
        QTest::newRow(k + "redirect to a file") << u"/file"_s << int(kind) << QByteArray();
    }
    // https never turns into http on the way.
    QTest::newRow("https list: redirect to http") << u"/plain"_s << int(RequestKind::List) << QByteArray();
    QTest::newRow("https weather: redirect to http") << u"/plain"_s << int(RequestKind::Weather) << QByteArray();
}

void TestNetwork::answers()
{
    QFETCH(QString, path);
    QFETCH(int, kind);
    HostileServer server(kind == int(RequestKind::List) || QByteArray(QTest::currentDataTag()).startsWith("https"));
    // The real limit is 15 s; the rule is the same.
    setRequestTimeoutForTest(1000);
    QTEST(finish(networkGet(QUrl(server.url(path)), RequestKind(kind))), "body");
}

void TestNetwork::floodIsAbortedWhileArriving()
{
    HostileServer server;
    // Only the size limit may end it: without it the reply would still run when finish() gives up.
    setRequestTimeoutForTest(60000);
    QNetworkReply *reply = networkGet(QUrl(server.url(u"/flood"_s)), RequestKind::Weather);
    QVERIFY(reply);
    QCOMPARE(finish(reply), QByteArray());
    // Aborted near the 256 KiB limit, long before the server's 64 MiB were taken.
    QVERIFY2(server.floodSent < 16 * 1024 * 1024, qPrintable(QString::number(server.floodSent)));
}

void TestNetwork::sizeLimit_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("accepted");
    for (const RequestKind kind : {RequestKind::List, RequestKind::Weather}) {
        const qint64 limit = requestLimits(kind).maxBytes;
        const QByteArray name = QByteArray::number(limit) + " bytes: ";
        QTest::newRow(name + "small") << int(kind) << qint64(100) << true;
        QTest::newRow(name + "exactly") << int(kind) << limit << true;
        QTest::newRow(name + "one byte over") << int(kind) << limit + 1 << false;
    }
}

void TestNetwork::sizeLimit()
{
    QFETCH(int, kind);
    QFETCH(qint64, size);
    QFETCH(bool, accepted);
    HostileServer server(kind == int(RequestKind::List));
    setRequestTimeoutForTest(5000);
    const QByteArray body = finish(networkGet(QUrl(server.url(u"/bytes?n=%1"_s.arg(size))), RequestKind(kind)));
    QCOMPARE(body.size(), accepted ? size : 0);
}

void TestNetwork::onlyWebAddresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("file") << u"file:///etc/passwd"_s;
    QTest::newRow("relative") << u"/usr/share/pixmaps/x.png"_s;
    QTest::newRow("ftp") << u"ftp://127.0.0.1/x"_s;
    QTest::newRow("no host") << u"http:///x"_s;
    QTest::newRow("data") << u"data:image/png;base64,AAAA"_s;
}

void TestNetwork::onlyWebAddresses()
{
    QFETCH(QString, url);
    QCOMPARE(networkGet(QUrl(url), RequestKind::Picture), nullptr);
}

void TestNetwork::hungReportsNeverStarvePages()
{
    // A report address that never answers: Qt keeps six connections per host, and reports must
    // never hold the ones the pages need.
    HostileServer server(true);
    int issued = 0;
    for (int i = 0; i < 8; ++i)
        issued += networkGet(QUrl(server.url(u"/hang?action=%1"_s.arg(i))), RequestKind::Report) ? 1 : 0;
    QCOMPARE(issued, 2); // the others wait for these to end
    QList<QNetworkReply *> pages;
    for (int i = 0; i < 4; ++i)
        pages.append(networkGet(QUrl(server.url(u"/ok"_s)), RequestKind::List));
    for (QNetworkReply *page : pages)
        QCOMPARE(finish(page), QByteArray("ok"));
}

QPA_TEST_MAIN(TestNetwork)
#include "tst_network.moc"
