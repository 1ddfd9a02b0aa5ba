#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace PrivateFolder {

namespace {
constexpr QFileDevice::Permissions kFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
} // namespace

bool make(const QString &path)
{
    if (!QDir().mkpath(path))
        return false;
    // Earlier versions left the folder and its files as the umask made them (0755, 0644).
    QFile::setPermissions(path, kFolder);
    const QFileInfoList files = QDir(path).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &file : files) {
        if (file.permissions() & kOthers)
            QFile::setPermissions(file.filePath(), kFileMode);
    }
    return true;
}

} // namespace PrivateFolder
