// The user's terminal emulator, for programs that run in one (Terminal=true launcher entries,
// console tools such as htop).
#pragma once

#include <QString>
#include <QStringList>

namespace Terminal {

// The terminal and its "execute" option, to be followed by the program and its arguments; empty
// when there is none. Looked for in this order: x-terminal-emulator (Debian's choice of the
// administrator), terminal (the TERMINAL variable, a program name or path), the running desktop's
// own (desktop: XDG_CURRENT_DESKTOP), then a short list of common terminals. programDirs are the
// folders searched for programs (PATH).
QStringList command(const QStringList &programDirs, const QString &terminal, const QString &desktop);

// The same for this session (PATH, TERMINAL, XDG_CURRENT_DESKTOP).
QStringList command();

} // namespace Terminal
