// Freedesktop body: there is no standard for "the user's terminal", so the usual places are asked.
#include "Terminal.h"

#include <QFileInfo>

namespace {

struct KnownTerminal
{
    const char *program;
    const char *execute; // the option after which the command follows; nullptr: none needed
};

// Common terminals with the option that runs a command. gnome-terminal's "-e" takes one string
// (and is deprecated), "--" passes the arguments unchanged.
const KnownTerminal kTerminals[] = {
    {"gnome-terminal", "--"},  {"konsole", "-e"},    {"xfce4-terminal", "-x"}, {"mate-terminal", "-x"},
    {"deepin-terminal", "-e"}, {"qterminal", "-e"},  {"lxterminal", "-e"},     {"kgx", "--"},
    {"tilix", "-e"},           {"terminator", "-x"}, {"alacritty", "-e"},      {"kitty", nullptr},
    {"foot", nullptr},         {"wezterm", "start"}, {"urxvt", "-e"},          {"xterm", "-e"},
};

// XDG_CURRENT_DESKTOP names (any of a colon-separated list) and the desktop's own terminal.
const struct
{
    const char *desktop;
    const char *program;
} kDesktopTerminals[] = {
    {"GNOME", "gnome-terminal"}, {"Unity", "gnome-terminal"},   {"X-Cinnamon", "gnome-terminal"},
    {"KDE", "konsole"},          {"XFCE", "xfce4-terminal"},    {"MATE", "mate-terminal"},
    {"UKUI", "mate-terminal"},   {"Deepin", "deepin-terminal"}, {"DDE", "deepin-terminal"},
    {"LXQt", "qterminal"},       {"LXDE", "lxterminal"},
};

QString find(const QString &program, const QStringList &dirs)
{
    if (program.contains(u'/')) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    for (const QString &dir : dirs) {
        const QFileInfo info(dir + u'/' + program);
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return QString();
}

// The execute option of a terminal known by its file name; "-e" for an unknown one, the most
// widespread convention.
QStringList withOption(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    for (const KnownTerminal &known : kTerminals) {
        if (name == QLatin1String(known.program))
            return known.execute ? QStringList{path, QString::fromLatin1(known.execute)} : QStringList{path};
    }
    return {path, QStringLiteral("-e")};
}

} // namespace

namespace Terminal {

QStringList command(const QStringList &programDirs, const QString &terminal, const QString &desktop)
{
    const QString debian = find(QStringLiteral("x-terminal-emulator"), programDirs);
    if (!debian.isEmpty())
        return {debian, QStringLiteral("-e")};
    // TERMINAL may carry options ("kitty --single-instance"); only its first word is the program.
    const QStringList words = terminal.split(u' ', Qt::SkipEmptyParts);
    if (!words.isEmpty()) {
        const QString path = find(words.first(), programDirs);
        if (!path.isEmpty())
            return withOption(path).mid(0, 1) + words.mid(1) + withOption(path).mid(1);
    }
    for (const QString &name : desktop.split(u':', Qt::SkipEmptyParts)) {
        for (const auto &own : kDesktopTerminals) {
            if (name.compare(QLatin1String(own.desktop), Qt::CaseInsensitive) != 0)
                continue;
            const QString path = find(QString::fromLatin1(own.program), programDirs);
            if (!path.isEmpty())
                return withOption(path);
        }
    }
    for (const KnownTerminal &known : kTerminals) {
        const QString path = find(QString::fromLatin1(known.program), programDirs);
        if (!path.isEmpty())
            return withOption(path);
    }
    return {};
}

QStringList command()
{
    return command(qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts), qEnvironmentVariable("TERMINAL"),
                   qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
}

} // namespace Terminal
