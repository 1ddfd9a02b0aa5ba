// Where the single-instance guard and its socket live: private to the user and to the session.
#pragma once

#include <QString>

namespace InstanceFolder {

// The guard's path for key without its extension (".lock" and ".socket" are added): in a folder
// of this user's, made if missing, and naming the session where the folder serves all of them.
QString guardPath(const QString &key);

} // namespace InstanceFolder
