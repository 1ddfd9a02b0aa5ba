// The data folder as the user's alone: schedules, sites and settings are nobody else's business.
#pragma once

#include <QFileDevice>
#include <QString>

namespace PrivateFolder {

// Creates path with its parents, readable by the user only (0700 on Unix; makeMissing). A folder that was
// there, and the regular files directly in it, lose what they grant to others (earlier versions
// left 0755 and 0644), but their owner's bits are never changed: a folder or file the user made
// read-only stays so. Symbolic links and what they lead to are left alone. False when the folder
// cannot be made.
bool make(const QString &path);

// Creates path and each missing parent readable by the user only (0700 on Unix), from the
// start, so no other user can open one in between; folders that were there stay as they are.
// False when path is not a folder afterwards.
bool makeMissing(const QString &path);

// The mode of every new data file and cache: read and write for the user only.
inline constexpr QFileDevice::Permissions kFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// mode without what it grants to the group and to others.
QFileDevice::Permissions ownerOnly(QFileDevice::Permissions mode);

} // namespace PrivateFolder
