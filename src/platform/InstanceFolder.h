// Where the single-instance guard and its channel live: private to the user and to the session.
#pragma once

#include <QString>

namespace InstanceFolder {

// The guard's path for key without its extension (".lock" is added): in a folder of this user's,
// made if missing, and naming the session where the folder serves all of them.
QString guardPath(const QString &key);

// Another folder of the user's for the guard, for when guardPath's cannot hold one (a read-only
// mount, a file system without locks, something else at the path); made when asked for. Empty
// when there is none other.
QString fallbackGuardPath(const QString &key);

// A name the system gives to one process at a time and takes back when it ends, the last guard
// where no folder can hold one; empty where the system has no such names.
QString guardName(const QString &key);

// The local socket later starts talk to the holder through, the same for every start of the
// session whatever folder holds the guard. A name starting with '@' is in Linux's abstract
// namespace (no file: nothing can be planted in its place, no length of a folder matters).
QString channelName(const QString &key);

// Whether the process at the other end of a connected local socket is this user's. Abstract
// names carry no permissions, so both ends ask.
bool peerIsThisUser(qintptr socketDescriptor);

} // namespace InstanceFolder
