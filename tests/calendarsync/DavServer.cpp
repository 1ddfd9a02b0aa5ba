/*
 * Runs xandikos or radicale as a child process serving from a folder on a loopback port, so tests
 * can talk to a real DAV server. start chooses the port, builds the command line via arguments,
 * which for radicale also writes the config and users files, then polls the port until the server
 * answers. stop and the destructor shut the process down. url and storedEvents both depend on the
 * port and folder that start settled on.
 */
#include "DavServer.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {

// "secret" as bcrypt with cost 10 (what PHP's password_hash and Apache's htpasswd -B -C 10 write).
constexpr char kBcryptSecret[] = "$2y$10$GIH3Q31kcp7vItNydbTx/uogfm4x91vnjgaAndbkpEdG8oGyge6H2";

} // namespace

QString DavServer::program(Kind kind)
{
    // findExecutable searches PATH and gives an empty string when the program is absent; both
    // radicale kinds use the same binary.
    return QStandardPaths::findExecutable(kind == Kind::Xandikos ? QStringLiteral("xandikos")
                                                                 : QStringLiteral("radicale"));
}

DavServer::DavServer(Kind kind)
    : m_kind(kind)
{
}

DavServer::~DavServer()
{
    stop();
}

QStringList DavServer::arguments()
{
    const QString storage = m_dir.filePath(QStringLiteral("storage"));
    if (m_kind == Kind::Xandikos) {
        // It logs every request: kept in the folder, not in the test's output.
        m_process.setStandardErrorFile(m_dir.filePath(QStringLiteral("xandikos.log")), QIODevice::Append);
        return {QStringLiteral("-d"),           storage,
                QStringLiteral("--autocreate"), QStringLiteral("-l"),
                QStringLiteral("127.0.0.1"),    QStringLiteral("-p"),
                QString::number(m_port)};
    }
    const QString config = m_dir.filePath(QStringLiteral("config"));
    // The config is written only on the first start; later starts reuse it, which works because
    // m_port keeps its value once chosen.
    if (!QFile::exists(config)) {
        const bool bcrypt = m_kind == Kind::RadicaleBcrypt;
        QFile users(m_dir.filePath(QStringLiteral("users")));
        users.open(QIODevice::WriteOnly);
        // Writes the htpasswd line as user:password; the bcrypt kind stores the hash of the same
        // secret, and the encryption setting below must match it.
        users.write(QByteArray(kUser) + ':' + (bcrypt ? kBcryptSecret : kPassword) + '\n');
        users.close();
        QFile file(config);
        file.open(QIODevice::WriteOnly);
        file.write(QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n"
                                  "[auth]\ntype = htpasswd\nhtpasswd_filename = %2\nhtpasswd_encryption = %3\n"
                                  "[storage]\nfilesystem_folder = %4\n"
                                  "[logging]\nlevel = warning\nmask_passwords = True\n")
                       .arg(m_port)
                       .arg(m_dir.filePath(QStringLiteral("users")),
                            bcrypt ? QStringLiteral("bcrypt") : QStringLiteral("plain"), storage)
                       .toUtf8());
        file.close();
    }
    // Forwards radicale's stderr, now limited to warnings, into the test's own output.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    return {QStringLiteral("--config"), config};
}

bool DavServer::start(QString *error)
{
    // Asks the OS for a free loopback port and releases it for the server to bind; the port is
    // then kept for restarts.
    if (m_port == 0) {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
        probe.close();
    }
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(program(m_kind), arguments());
    if (!m_process.waitForStarted(10000)) {
        *error = QStringLiteral("%1 did not start: %2").arg(program(m_kind), m_process.errorString());
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    // Retries for up to 20 s, each attempt waiting up to 500 ms, and gives up early if the process
    // has exited.
    while (timer.elapsed() < 20000) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        if (socket.waitForConnected(500))
            return true;
        if (m_process.state() != QProcess::Running)
            break;
        QThread::msleep(100);
    }
    *error = QStringLiteral("%1 does not answer on port %2").arg(program(m_kind)).arg(m_port);
    // Shuts down a server that started but never answered.
    stop();
    return false;
}

void DavServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // Escalates to kill if the process ignores terminate for 10 s.
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QUrl DavServer::url(const QString &path) const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_port);
    url.setPath(path);
    return url;
}

int DavServer::storedEvents() const
{
    int count = 0;
    // Counts every .ics file under storage, including subfolders; a missing folder counts as 0.
    QDirIterator it(m_dir.filePath(QStringLiteral("storage")), {QStringLiteral("*.ics")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}
