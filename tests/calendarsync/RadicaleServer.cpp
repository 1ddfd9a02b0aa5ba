/*
 * Runs a local Radicale CalDAV server as a child process for the tests. The first start() takes a
 * free loopback port and writes a plain-password htpasswd file and a config into the temporary
 * folder; every start() then launches radicale with that config and polls the port until it
 * accepts connections. The port and the folder are kept across stop() and start(), so a restarted
 * server has the same URL and the same stored events. url() and storedEvents() only read that port
 * and folder, and the destructor stops the process.
 */
#include "RadicaleServer.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

QString RadicaleServer::program()
{
    return QStandardPaths::findExecutable(QStringLiteral("radicale"));
}

RadicaleServer::RadicaleServer() = default;

RadicaleServer::~RadicaleServer()
{
    stop();
}

bool RadicaleServer::start(QString *error)
{
    // Setup runs only on the first start, while no port is known; later starts reuse the port,
    // users file, config and storage.
    if (m_port == 0) {
        QTcpServer probe;
        // Port 0 lets the system pick a free port. The probe is closed at once so that radicale
        // can bind the same number.
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
        probe.close();
        QFile users(m_dir.filePath(QStringLiteral("users")));
        users.open(QIODevice::WriteOnly);
        users.write(QByteArray(kUser) + ':' + kPassword + '\n');
        users.close();
        QFile config(m_dir.filePath(QStringLiteral("config")));
        config.open(QIODevice::WriteOnly);
        config.write(QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n"
                                    "[auth]\ntype = htpasswd\nhtpasswd_filename = %2\nhtpasswd_encryption = plain\n"
                                    "[storage]\nfilesystem_folder = %3\n"
                                    "[logging]\nlevel = warning\nmask_passwords = True\n")
                         .arg(m_port)
                         .arg(m_dir.filePath(QStringLiteral("users")), m_dir.filePath(QStringLiteral("storage")))
                         .toUtf8());
        config.close();
    }
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(program(), {QStringLiteral("--config"), m_dir.filePath(QStringLiteral("config"))});
    if (!m_process.waitForStarted(10000)) {
        *error = QStringLiteral("radicale did not start: ") + m_process.errorString();
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    // Polls for up to 20 s. Each try waits at most 500 ms for a connection and then sleeps 100 ms.
    // The loop stops early if the process has exited.
    while (timer.elapsed() < 20000) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        if (socket.waitForConnected(500))
            return true;
        if (m_process.state() != QProcess::Running)
            break;
        QThread::msleep(100);
    }
    *error = QStringLiteral("radicale does not answer on port %1").arg(m_port);
    // Stops a process that is still running but never answered, so a failed start leaves nothing
    // behind.
    stop();
    return false;
}

void RadicaleServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Asks the process to end first, and kills it only if it is still running after 10 s.
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QUrl RadicaleServer::url(const QString &path) const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_port);
    url.setPath(path);
    return url;
}

int RadicaleServer::storedEvents() const
{
    int count = 0;
    // Counts .ics files at any depth under the storage folder.
    QDirIterator it(m_dir.filePath(QStringLiteral("storage")), {QStringLiteral("*.ics")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}
