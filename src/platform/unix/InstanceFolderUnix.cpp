// Unix: the session's runtime folder, else a private folder in the user's cache; on Linux the
// channel and the last guard are abstract socket names.
#include "InstanceFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The user's own folder for the guard when the session has no runtime folder (or one that cannot
// hold it): not a shared, predictable name in the temp folder, where another user could take it
// first and keep the program from ever starting. Per host, for a home shared between machines.
QString ownFallbackDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/QuorvikPcAssist-runtime-") + QSysInfo::machineHostName();
}

void makeOwnDirectory(const QString &dir)
{
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QFileInfo info(dir);
    if (!info.isDir() || info.isSymLink() || info.ownerId() != QFileInfo(QDir::homePath()).ownerId())
        qWarning("SingleInstance: %ls is not a folder of this user", qUtf16Printable(dir));
}

QString guardDirectory()
{
    // The runtime folder is private to the user's session. Without XDG_RUNTIME_DIR Qt offers
    // "/tmp/runtime-<user>" instead, a name any user can take first: no better than none.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QFileInfo info(runtime);
    if (runtime.isEmpty()
        || (info.fileName().startsWith(QStringLiteral("runtime-")) && info.absolutePath() == QDir::tempPath())) {
        makeOwnDirectory(ownFallbackDirectory());
        return ownFallbackDirectory();
    }
    QDir().mkpath(runtime);
    return runtime;
}

// An abstract name for what of key serves this user's session: the user's number and a digest
// of the guard's first folder, so sessions with runtime folders of their own stay apart. A
// leading '/' keeps Qt from putting the temp folder (which differs between starts) before it.
QString abstractName(const QString &key, const char *kind)
{
    const QByteArray where = QFile::encodeName(guardDirectory() + u'/' + key);
    const QByteArray digest = QCryptographicHash::hash(where, QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("/QuorvikPcAssist-%1-%2-%3")
        .arg(QString::number(::getuid()), QString::fromLatin1(digest), QString::fromLatin1(kind));
}

} // namespace

namespace InstanceFolder {

QString guardPath(const QString &key)
{
    return guardDirectory() + u'/' + key;
}

QString fallbackGuardPath(const QString &key)
{
    const QString dir = ownFallbackDirectory();
    if (dir == guardDirectory())
        return QString();
    makeOwnDirectory(dir);
    return dir + u'/' + key;
}

QString guardName(const QString &key)
{
#ifdef __linux__
    return abstractName(key, "guard");
#else
    Q_UNUSED(key);
    return QString();
#endif
}

QString channelName(const QString &key)
{
#ifdef __linux__
    return u'@' + abstractName(key, "channel");
#else
    // sun_path holds the path and its terminating zero: where the folder is too long for the plain
    // name, a short one from its digest in the same folder, else in the user's own folder.
    constexpr qsizetype kRoom = qsizetype(sizeof(sockaddr_un::sun_path)) - 2;
    const QString plain = guardPath(key) + QStringLiteral(".socket");
    if (QFile::encodeName(plain).size() <= kRoom)
        return plain;
    const QString shortName
        = QStringLiteral("/qpa-")
        + QString::fromLatin1(
              QCryptographicHash::hash(QFile::encodeName(plain), QCryptographicHash::Sha1).toHex().left(12));
    const QString besideGuard = guardDirectory() + shortName;
    return QFile::encodeName(besideGuard).size() <= kRoom ? besideGuard
                                                          : QDir::homePath() + u'/' + shortName.mid(1).prepend(u'.');
#endif
}

bool peerIsThisUser(qintptr socketDescriptor)
{
#ifdef __linux__
    struct ucred peer = {};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer
        && peer.uid == ::getuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(int(socketDescriptor), &uid, &gid) == 0 && uid == ::getuid();
#endif
}

} // namespace InstanceFolder
