// Unix: the session's runtime folder, else a private folder in the user's cache.
#include "InstanceFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#include <sys/un.h>

namespace {

// The user's own folder for the guard when the session has no runtime folder: not a shared,
// predictable name in the temp folder, where another user could take it first and keep the
// program from ever starting. Per host, for a home shared between machines.
QString ownFallbackDirectory()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                        + QStringLiteral("/QuorvikPcAssist-runtime-") + QSysInfo::machineHostName();
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QFileInfo info(dir);
    if (!info.isDir() || info.isSymLink() || info.ownerId() != QFileInfo(QDir::homePath()).ownerId())
        qWarning("SingleInstance: %ls is not a folder of this user", qUtf16Printable(dir));
    return dir;
}

QString guardDirectory()
{
    // The runtime folder is private to the user's session. Without XDG_RUNTIME_DIR Qt offers
    // "/tmp/runtime-<user>" instead, a name any user can take first: no better than none.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QFileInfo info(runtime);
    if (runtime.isEmpty()
        || (info.fileName().startsWith(QStringLiteral("runtime-")) && info.absolutePath() == QDir::tempPath()))
        return ownFallbackDirectory();
    QDir().mkpath(runtime);
    return runtime;
}

} // namespace

namespace InstanceFolder {

QString guardPath(const QString &key)
{
    return guardDirectory() + u'/' + key;
}

} // namespace InstanceFolder

namespace InstanceFolder {

QString socketPath(const QString &path)
{
    // sun_path holds the path and its terminating zero, and Qt's client keeps one more byte free
    // (for a leading zero on Linux): a long runtime folder, cache folder or host name would leave
    // no channel at all.
    constexpr qsizetype kRoom = qsizetype(sizeof(sockaddr_un::sun_path)) - 2;
    if (QFile::encodeName(path).size() <= kRoom)
        return path;
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(path), QCryptographicHash::Sha1).toHex();
    return QFileInfo(path).absolutePath() + QStringLiteral("/qpa-") + QString::fromLatin1(hash.left(12));
}

} // namespace InstanceFolder
