// A real CalDAV server for the tests: Debian's Radicale on 127.0.0.1, on a free port, with
// htpasswd authentication (user "alice", password "secret") and a fresh storage folder. Stopped
// with the object.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

class RadicaleServer
{
public:
    static constexpr char kUser[] = "alice";
    static constexpr char kPassword[] = "secret";

    // The radicale program, empty when none is installed.
    static QString program();

    RadicaleServer();
    ~RadicaleServer();

    // Starts it (on the same port and storage when it ran before); false with *error when it
    // does not answer within 20 s.
    bool start(QString *error);
    void stop();
    bool isRunning() const { return m_process.state() == QProcess::Running; }

    QUrl url(const QString &path = QStringLiteral("/")) const;
    // The event files stored (*.ics anywhere in the storage folder).
    int storedEvents() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};
