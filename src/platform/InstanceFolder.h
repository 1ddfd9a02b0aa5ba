// Where the single-instance guard and its socket live: private to the user and to the session.
#pragma once

#include <QString>

namespace InstanceFolder {

// The guard's path for key without its extension (".lock" and ".socket" are added): in a folder
// of this user's, made if missing, and naming the session where the folder serves all of them.
QString guardPath(const QString &key);

// The local socket's name for path: path itself, or where a socket address cannot hold that
// many bytes, a short name made from its hash in the same folder.
QString socketPath(const QString &path);

} // namespace InstanceFolder
