/*
 * Keeps data folders to their owner. make narrows an existing folder, or has makeMissing create
 * each absent level with owner-only rights, then strips group and other bits from the regular
 * files directly inside; both rely on the masks below and ownerOnly.
 */
#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace PrivateFolder {

namespace {
constexpr QFileDevice::Permissions kOwner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Rewrites the mode only when some group or other bit is set, so private files are not touched;
// owner bits stay, so 0644 becomes 0600 and 0444 becomes 0400.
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

bool makeMissing(const QString &path)
{
    QStringList missing;
    // Climbs from the cleaned absolute path, prepending each absent level so parents are made
    // before children; a dangling link counts as present, and the root, being its own parent, ends
    // the walk.
    for (QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath())); !info.exists() && !info.isSymLink();) {
        missing.prepend(info.absoluteFilePath());
        const QFileInfo parent(info.absolutePath());
        if (parent.absoluteFilePath() == info.absoluteFilePath())
            break;
        info = parent;
    }
    for (const QString &folder : std::as_const(missing)) {
        // Another process may make it meanwhile: what counts is that a folder is there.
        if (!QDir().mkdir(folder, kOwner) && !QFileInfo(folder).isDir())
            return false;
    }
    return QFileInfo(path).isDir();
}

bool make(const QString &path)
{
    const QFileInfo before(path);
    if (before.isDir()) {
        // The user's own mode stays; only what others may do with it goes.
        if (!before.isSymLink())
            keepFromOthers(before);
    } else if (!makeMissing(path)) {
        return false;
    }
    // NoSymLinks leaves links and their targets untouched; subfolders are not entered, so only
    // files directly in path are narrowed.
    const QFileInfoList files = QDir(path).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &file : files)
        keepFromOthers(file);
    return true;
}

} // namespace PrivateFolder
