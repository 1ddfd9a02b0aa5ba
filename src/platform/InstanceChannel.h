// Requests from later starts of the program to the running instance, over a per-user local socket.
// One request per connection: a line "show", "capture" or "import-calendar <absolute path>"; the
// answer is "ok" or "refused".
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

class InstanceChannel : public QObject
{
    Q_OBJECT

public:
    enum class Request { Show, Capture, ImportCalendar };
    Q_ENUM(Request)

    // Longest request accepted, newline included; a longer one is refused unread. Room for a path.
    static constexpr qint64 kMaxRequestSize = 8192;
    // Connections open at once; a newer one pushes out the oldest, so clients that hold their
    // connections cannot keep a new start out.
    static constexpr int kMaxConnections = 16;
    // A client that has not sent a whole request by then is dropped: a start sends its request
    // right after it connects (and asks again if it was dropped).
    static constexpr int kRequestDeadlineMs = 500;

    explicit InstanceChannel(QObject *parent = nullptr);
    ~InstanceChannel() override;

    // Listens on name, for this user only. Whatever lies at a path name (the socket of a killed
    // instance, any other file) is removed first, so only the holder of the single-instance guard
    // may call this. A name starting with '@' is abstract (Linux): no file, and a connection from
    // another user is dropped. False when the socket cannot be set up.
    bool listen(const QString &name);
    // The socket's path (Unix), '@' and its abstract name, or pipe name (Windows) while listening.
    QString fullServerName() const;

    // Asks the instance listening on name; true when it answered "ok" within timeoutMs (never when
    // what listens on an abstract name is another user's). A
    // connection dropped before the answer (the instance pushed it out in a flood) is tried again
    // until then. Blocking, for a later start that has nothing else to do.
    // argument: the file of ImportCalendar, an absolute path.
    static bool send(const QString &name, Request request, int timeoutMs, const QString &argument = QString());
    // True when something listens on name now (connects, asks nothing).
    static bool listening(const QString &name);

signals:
    // A well-formed request arrived (emitted from the event loop after it has been answered, so a
    // receiver may open a modal window).
    void requested(InstanceChannel::Request request);
    // An import-calendar request with its file (emitted as requested is).
    void importCalendarRequested(const QString &path);

private:
    void onNewConnection();
    void readRequest(QLocalSocket *socket);
    void answer(QLocalSocket *socket, bool accepted);
    // Emits the request's signals once control is back in the event loop.
    void deliver(Request request, const QString &path = QString());

    QLocalServer *m_server;
    bool m_abstract = false;
    // The connections being served, oldest first.
    QList<QLocalSocket *> m_open;
};
