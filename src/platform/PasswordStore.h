// Secrets of the user's accounts (the calendar server's password) in the system's keyring:
// Secret Service on Linux, Credential Manager on Windows, through QtKeychain where the build has
// it. Never in a data file. Without a keyring in the build, available() is false and nothing is
// kept: the program asks for the password once a session.
#pragma once

#include <QString>

#include <functional>

class QObject;

namespace PasswordStore {

// Whether this build keeps passwords in a keyring at all.
bool available();

// How a read ended. ok false: no keyring answered (none running, locked, refused); error says
// why, for logs. ok true with a null password: nothing stored under the key.
using ReadDone = std::function<void(bool ok, const QString &password, const QString &error)>;
using WriteDone = std::function<void(bool ok, const QString &error)>;

// Each calls done once, from the event loop, unless context is destroyed first.
void read(const QString &key, QObject *context, ReadDone done);
void write(const QString &key, const QString &password, QObject *context, WriteDone done);
void remove(const QString &key, QObject *context, WriteDone done);

} // namespace PasswordStore
