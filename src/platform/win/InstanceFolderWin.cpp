// Windows: the user's local application-data folder (else the temp folder), one guard per session.
// Not the home folder Qt names as the runtime location: a guard there is left in plain sight.
#include "InstanceFolder.h"

#include <QDir>
#include <QStandardPaths>

#include <windows.h>

namespace InstanceFolder {

QString guardPath(const QString &key)
{
    // The same user may be logged on in several sessions (fast user switching, remote desktop),
    // each with its own tray and its own instance; both folders serve all of them.
    DWORD session = 0;
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &session))
        session = 0;
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dir.isEmpty() || !QDir().mkpath(dir + QStringLiteral("/QuorvikPcAssist")))
        dir = QDir::tempPath();
    else
        dir += QStringLiteral("/QuorvikPcAssist");
    return dir + u'/' + key + QStringLiteral("-session") + QString::number(session);
}

} // namespace InstanceFolder

namespace InstanceFolder {

QString socketPath(const QString &path)
{
    // A pipe name holds 256 characters, and Qt makes its own from the path.
    return path;
}

} // namespace InstanceFolder
