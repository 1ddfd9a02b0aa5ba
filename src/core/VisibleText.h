// Names as the characters they are made of: invisible formatting characters shown, not obeyed.
#pragma once

#include <QString>

namespace VisibleText {

// text with each invisible formatting or control character (direction overrides, embeddings and
// isolates, zero-width spaces and joiners, the byte order mark, soft hyphens, C0 and C1 controls)
// replaced by a visible "<U+202E>": "\u202Eexe.txt" shows as "<U+202E>exe.txt", never as
// "txt.exe". For showing names of files, programs and sites; what is stored stays as it was.
QString controlsShown(const QString &text);

} // namespace VisibleText
