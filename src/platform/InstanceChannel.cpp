#include "InstanceChannel.h"

#include "InstanceFolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

constexpr char kShow[] = "show";
constexpr char kCapture[] = "capture";
constexpr char kImportCalendar[] = "import-calendar ";
constexpr char kOk[] = "ok\n";
constexpr char kRefused[] = "refused\n";

QByteArray requestLine(InstanceChannel::Request request, const QString &argument)
{
    switch (request) {
    case InstanceChannel::Request::Capture:
        return QByteArray(kCapture) + '\n';
    case InstanceChannel::Request::ImportCalendar:
        return kImportCalendar + argument.toUtf8() + '\n';
    case InstanceChannel::Request::Show:
        break;
    }
    return QByteArray(kShow) + '\n';
}

// A name starting with '@' is an abstract one (InstanceFolder::channelName): the rest is the name.
bool isAbstract(const QString &name)
{
    return name.startsWith(u'@');
}

void connectTo(QLocalSocket &socket, const QString &name)
{
    if (isAbstract(name)) {
        socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
        socket.connectToServer(name.mid(1));
    } else {
        socket.connectToServer(name);
    }
}

} // namespace

InstanceChannel::InstanceChannel(QObject *parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    m_server->setMaxPendingConnections(kMaxConnections);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceChannel::onNewConnection);
}

InstanceChannel::~InstanceChannel()
{
    for (QLocalSocket *socket : std::as_const(m_open))
        socket->disconnect(this);
}

bool InstanceChannel::listen(const QString &name)
{
    m_server->close();
    m_abstract = isAbstract(name);
    if (m_abstract) {
        // No file and no mode: every connection's peer is checked instead.
        m_server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
        return m_server->listen(name.mid(1));
    }
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // The guard is ours, so anything at the name is left over from an instance that died.
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

QString InstanceChannel::fullServerName() const
{
    return m_abstract ? u'@' + m_server->fullServerName() : m_server->fullServerName();
}

void InstanceChannel::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Anyone on the machine may connect to an abstract name; only this user's starts are heard.
        if (m_abstract && !InstanceFolder::peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        if (m_open.size() >= kMaxConnections) {
            QLocalSocket *oldest = m_open.takeFirst();
            oldest->abort();
            oldest->deleteLater();
        }
        socket->setParent(this);
        m_open.append(socket);
        connect(socket, &QObject::destroyed, this, [this, socket] { m_open.removeOne(socket); });
        // Bounded buffer: an endless stream without a newline stops at the limit and is refused.
        socket->setReadBufferSize(kMaxRequestSize + 1);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(kRequestDeadlineMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        // A start writes its request as soon as it is connected, usually before it is accepted:
        // answered now (the poll emits readyRead), it needs no place among the open connections.
        if (socket->bytesAvailable() > 0)
            readRequest(socket);
        else
            socket->waitForReadyRead(0);
    }
}

void InstanceChannel::readRequest(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxRequestSize)
            answer(socket, false);
        return;
    }
    const QByteArray line = socket->readLine(kMaxRequestSize + 1);
    const QByteArray word = line.endsWith('\n') ? line.chopped(1) : QByteArray();
    if (word == kShow || word == kCapture) {
        answer(socket, true);
        deliver(word == kShow ? Request::Show : Request::Capture);
    } else if (word.startsWith(kImportCalendar)) {
        // Only an absolute path in valid UTF-8 without control characters: the instance does not
        // share the sender's working folder, and a line with a newline in it was cut already.
        const QByteArray bytes = word.mid(qsizetype(sizeof kImportCalendar) - 1);
        const QString path = QString::fromUtf8(bytes);
        const bool plain = !bytes.isEmpty() && path.toUtf8() == bytes
            && std::none_of(path.cbegin(), path.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
        answer(socket, plain && QDir::isAbsolutePath(path));
        if (plain && QDir::isAbsolutePath(path))
            deliver(Request::ImportCalendar, path);
    } else {
        answer(socket, false);
    }
}

void InstanceChannel::deliver(Request request, const QString &path)
{
    // From the event loop, never from inside the socket's callback: a receiver that opens a
    // modal box runs a nested loop, in which the request's deadline or the client's hang-up
    // deletes the socket whose signal is still on the stack.
    QMetaObject::invokeMethod(
        this,
        [this, request, path] {
            emit requested(request);
            if (request == Request::ImportCalendar)
                emit importCalendarRequested(path);
        },
        Qt::QueuedConnection);
}

void InstanceChannel::answer(QLocalSocket *socket, bool accepted)
{
    // One request per connection: whatever else the client sends is not read.
    QObject::disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->write(accepted ? kOk : kRefused);
    // Flushes the answer, then closes.
    socket->disconnectFromServer();
}

bool InstanceChannel::send(const QString &name, Request request, int timeoutMs, const QString &argument)
{
    const QDeadlineTimer deadline(timeoutMs);
    const QByteArray line = requestLine(request, argument);
    if (line.size() > kMaxRequestSize)
        return false;
    // The running instance takes the guard a moment before it listens, and drops connections in
    // a flood: try again until the deadline.
    for (;;) {
        QLocalSocket socket;
        connectTo(socket, name);
        if (socket.waitForConnected(int(deadline.remainingTime()))) {
            // Not this user's: another user took the name first; the request (a path, perhaps)
            // is not theirs to read, and asking again cannot change who listens.
            if (isAbstract(name) && !InstanceFolder::peerIsThisUser(socket.socketDescriptor()))
                return false;
            socket.write(line);
            if (socket.waitForBytesWritten(int(deadline.remainingTime()))) {
                while (!socket.canReadLine() && socket.bytesAvailable() <= kMaxRequestSize) {
                    if (!socket.waitForReadyRead(int(deadline.remainingTime())))
                        break;
                }
            }
            if (socket.canReadLine())
                return socket.readLine(kMaxRequestSize + 1) == kOk;
        }
        socket.abort();
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
}

bool InstanceChannel::listening(const QString &name)
{
    QLocalSocket socket;
    connectTo(socket, name);
    // A local connection is taken or refused at once; the bound is for a stuck listener.
    const bool connected = socket.waitForConnected(1000)
        && (!isAbstract(name) || InstanceFolder::peerIsThisUser(socket.socketDescriptor()));
    socket.abort();
    return connected;
}
