#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace PrivateFolder {

namespace {
constexpr QFileDevice::Permissions kOwner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

void keepFromOthers(const QFileInfo &info)
{
    if (info.permissions() & kOthers)
        QFile::setPermissions(info.filePath(), ownerOnly(info.permissions()));
}
} // namespace

QFileDevice::Permissions ownerOnly(QFileDevice::Permissions mode)
{
    return mode & kOwner;
}

bool make(const QString &path)
{
    const QFileInfo before(path);
    if (before.isDir()) {
        // The user's own mode stays; only what others may do with it goes.
        if (!before.isSymLink())
            keepFromOthers(before);
    } else {
        if (!QDir().mkpath(path))
            return false;
        QFile::setPermissions(path, kOwner);
    }
    const QFileInfoList files = QDir(path).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &file : files)
        keepFromOthers(file);
    return true;
}

} // namespace PrivateFolder
