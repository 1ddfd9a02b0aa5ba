// Elsewhere: the folder Qt names for the session's runtime files, and a socket file beside the guard.
#include "InstanceFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace InstanceFolder {

QString guardPath(const QString &key)
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QDir().mkpath(dir);
    return dir + u'/' + key;
}

QString fallbackGuardPath(const QString &key)
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (dir.isEmpty() || !QDir().mkpath(dir) || QDir(dir) == QFileInfo(guardPath(key)).absoluteDir())
        return QString();
    return dir + u'/' + key;
}

QString guardName(const QString &key)
{
    Q_UNUSED(key);
    return QString();
}

QString channelName(const QString &key)
{
    // A socket address holds about a hundred bytes: a short name from the digest where the plain
    // one would not fit.
    const QString plain = guardPath(key) + QStringLiteral(".socket");
    if (QFile::encodeName(plain).size() <= 100)
        return plain;
    return QFileInfo(plain).absolutePath() + QStringLiteral("/qpa-")
        + QString::fromLatin1(
               QCryptographicHash::hash(QFile::encodeName(plain), QCryptographicHash::Sha1).toHex().left(12));
}

bool peerIsThisUser(qintptr socketDescriptor)
{
    // The socket file's mode keeps others out.
    Q_UNUSED(socketDescriptor);
    return true;
}

} // namespace InstanceFolder
