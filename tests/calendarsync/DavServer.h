// A real CalDAV server for the tests, on 127.0.0.1 on a free port with a fresh storage folder,
// stopped with the object: Debian's Radicale with htpasswd authentication (user "alice",
// password "secret"; the password kept plain, or as bcrypt as a real server would keep it), or
// Debian's Xandikos, which leaves authentication to a proxy in front of it and takes any.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

class DavServer
{
public:
    enum class Kind { Radicale, RadicaleBcrypt, Xandikos };

    static constexpr char kUser[] = "alice";
    static constexpr char kPassword[] = "secret";

    // The server's program, empty when it is not installed.
    static QString program(Kind kind = Kind::Radicale);
    // Whether it refuses a wrong password.
    static bool checksPasswords(Kind kind) { return kind != Kind::Xandikos; }

    explicit DavServer(Kind kind = Kind::Radicale);
    ~DavServer();

    // Starts it (on the same port and storage when it ran before); false with *error when it
    // does not answer within 20 s.
    bool start(QString *error);
    void stop();
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    qint64 processId() const { return m_process.processId(); }

    QUrl url(const QString &path = QStringLiteral("/")) const;
    // The event files stored (*.ics anywhere in the storage folder).
    int storedEvents() const;

private:
    // Writes the configuration on the first start.
    QStringList arguments();

    Kind m_kind;
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};
