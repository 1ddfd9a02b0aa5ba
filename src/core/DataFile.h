// Loading and atomic saving of the program's small XML data files.
#pragma once

#include "XmlTree.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace DataFile {

enum LoadResult {
    Loaded, // parsed into the tree
    Missing, // no file, or an empty one: nothing to lose
    Broken, // exists but unreadable, not a regular file, malformed or nested too deep; the first
            // save keeps a copy
    TooLarge, // more than the list may hold: refused whole, moved aside at once, the user told
};

// The limits of a local data file holding at most maxEntries entries: 16 MiB, a nesting depth
// of 64 (a real file has 3), and the entries plus a few structural elements.
XmlLimits limits(qsizetype maxEntries);

// Who reads a file. The part that saves it (a page, the settings) reads it as Owner: that reading
// becomes the base of the next save's merge, so whatever it shows is what this process knows.
// A part that only looks (the search box) reads as Viewer: its reading changes no base and moves
// no file aside, or another instance's news would look like this one's deletions.
enum class Reader { Owner, Viewer };

// How another instance's changes are merged into a save. List: every element is an entry
// (duplicates allowed). OneValuePerName: a file of settings, where each element is one setting's
// value: never two elements of one name, ours where both changed it.
enum class Merge { List, OneValuePerName };

// Reads path into root under limits. Only a regular file is read (RegularFile), and never more
// than limits.maxBytes + 1 bytes of it. The encoding is guessed as DataFileText::toUtf8 says; a
// file that loads only with bytes replaced is copied aside at once ("<path>.broken", as below)
// and the user told. Characters XML cannot carry are cleaned by the rule of XmlText::cleanUtf8,
// so files that hold them raw load again.
LoadResult load(const QString &path, const XmlLimits &limits, XmlNode *root, Reader reader = Reader::Owner);

// For a file its owner found Missing: the document the owner shows in its place (a default
// list). It is the merge base, so a default the user removes elsewhere stays removed.
void assumeRead(const QString &path, const QByteArray &document);

// Writes document (from XmlWriter) to path through QSaveFile, so a crash or full disk never
// leaves a truncated file. A file that failed to load in this process is first copied aside to
// "<path>.broken" (".broken.1" and on while those exist, up to five copies) and the user told
// where; a link in a copy's place is replaced, never written through. A file another instance
// replaced since this one read it is merged with document (DataFileMerge), never overwritten. A
// link leading out of the data folder (after any number of hops) is replaced by the file, never
// written through, and the user told. Returns
// false, leaving the old file intact, when it cannot be written.
bool save(const QString &path, const QByteArray &document, Merge merge = Merge::List);

// Who may read a file written atomically. Private: the user only (data files and caches; see
// writeAtomically). UsersOwn: a file of the user's own outside
// the data folder (a picture): a new one as the user's umask says, a replaced one keeps its mode.
enum class Access { Private, UsersOwn };

// Writes raw bytes atomically (the same guarantee, for files that are not data files). A Private
// file is readable by the user only (0600 on Unix) when new; one that was there keeps its owner's
// bits (a read-only file is not made writable: the write fails) and loses what it granted others.
// A link in a Private file's place whose chain of links (of any depth) leads out of its folder,
// or nowhere, is replaced by the file, never written through, and the user told. Every
// write is flushed and checked before the temporary file replaces the old one, so a full disk,
// a quota or an I/O error leaves the old file byte for byte; *error then says why.
bool writeAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                     Access access = Access::Private);

// The user-facing text for a failed save: "保存失败：磁盘空间不足" when the disk or a size
// limit is full, else "保存失败：" followed by the system's reason.
QString saveFailureMessage(const QString &systemReason);

// Receives messages the user should read: a failed save (once; later failures stay quiet until
// a save succeeds again) and a data file refused as too large. Without a receiver nothing shows.
using Reporter = std::function<void(const QString &message)>;
void setReporter(Reporter reporter);

} // namespace DataFile
