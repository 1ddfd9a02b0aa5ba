// Reading a file only when it is a plain file: a pipe, a device, a socket or a folder (also behind
// a link) is refused without waiting on it, so a hostile file in its place never blocks a page or
// feeds it for ever. Every reader of a file the user or another program can put in place uses it.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace RegularFile {

// Opens path read-only (with extra flags such as QIODevice::Text) into file when it is a regular
// file, following links; false, file closed, for anything else or when it cannot be opened.
// Resource paths (":/...") are opened as they are.
bool open(QFile *file, const QString &path, QIODevice::OpenMode extra = {});

// At most maxBytes + 1 bytes of path (one more than allowed, so that a caller sees a file that is
// too long). Empty, *ok false, when path is not a readable regular file.
QByteArray read(const QString &path, qint64 maxBytes, bool *ok = nullptr);

} // namespace RegularFile
