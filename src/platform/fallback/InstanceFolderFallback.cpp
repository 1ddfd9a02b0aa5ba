// Elsewhere: the folder Qt names for the session's runtime files.
#include "InstanceFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace InstanceFolder {

QString guardPath(const QString &key)
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QDir().mkpath(dir);
    return dir + u'/' + key;
}

} // namespace InstanceFolder

namespace InstanceFolder {

QString socketPath(const QString &path)
{
    return path;
}

} // namespace InstanceFolder
