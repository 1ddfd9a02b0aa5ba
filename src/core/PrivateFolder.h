// The data folder as the user's alone: schedules, sites and settings are nobody else's business.
#pragma once

#include <QFileDevice>
#include <QString>

namespace PrivateFolder {

// Creates path with its parents and leaves it and the regular files directly in it readable by
// the user only (0700 and 0600 on Unix), also when they were there before with wider modes.
// Symbolic links and what they lead to are left alone. False when the folder cannot be made.
bool make(const QString &path);

// The mode of every data file and cache: read and write for the user only.
inline constexpr QFileDevice::Permissions kFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace PrivateFolder
