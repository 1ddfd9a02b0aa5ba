// Windows: the user's local application-data folder (else the temp folder), one guard per session.
// Not the home folder Qt names as the runtime location: a guard there is left in plain sight.
#include "InstanceFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

#include <windows.h>

namespace {

QString sessionSuffix()
{
    // The same user may be logged on in several sessions (fast user switching, remote desktop),
    // each with its own tray and its own instance; both folders serve all of them.
    DWORD session = 0;
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &session))
        session = 0;
    return QStringLiteral("-session") + QString::number(session);
}

} // namespace

namespace InstanceFolder {

QString guardPath(const QString &key)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dir.isEmpty() || !QDir().mkpath(dir + QStringLiteral("/QuorvikPcAssist")))
        dir = QDir::tempPath();
    else
        dir += QStringLiteral("/QuorvikPcAssist");
    return dir + u'/' + key + sessionSuffix();
}

QString fallbackGuardPath(const QString &key)
{
    // The user's own temp folder, where the first one cannot hold the guard.
    const QString path = QDir::tempPath() + u'/' + key + sessionSuffix();
    return path == guardPath(key) ? QString() : path;
}

QString guardName(const QString &key)
{
    Q_UNUSED(key);
    return QString();
}

QString channelName(const QString &key)
{
    // Qt makes the pipe's name from this; a pipe name holds 256 characters, so a long folder
    // gives a short name made from its digest.
    const QString plain = guardPath(key) + QStringLiteral(".socket");
    if (plain.size() <= 200)
        return plain;
    return QStringLiteral("QuorvikPcAssist-")
        + QString::fromLatin1(QCryptographicHash::hash(plain.toUtf8(), QCryptographicHash::Sha1).toHex().left(16))
        + sessionSuffix();
}

bool peerIsThisUser(qintptr socketDescriptor)
{
    // The pipe's access list (Qt's UserAccessOption) lets only this user in.
    Q_UNUSED(socketDescriptor);
    return true;
}

} // namespace InstanceFolder
