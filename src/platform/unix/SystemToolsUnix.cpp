// Freedesktop body: each row bound to the first installed of a few common desktop tools.
#include "SystemTools.h"

#include "DesktopEntry.h"
#include "Terminal.h"

#include <QCoreApplication> // QT_TRANSLATE_NOOP
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

namespace {

const QString kLogo = QStringLiteral(":/icon/logo32");
const QString kControl = QStringLiteral(":/icon/icon_control");
// The one row with an icon of its own.
const char *const kControlPanel = QT_TRANSLATE_NOOP("SystemTools", "控制面板");

struct LinuxRow
{
    const char *name; // source text (SystemTools context), translated where shown
    QStringList programs; // in order of preference
    QStringList consolePrograms = {}; // those of programs that run in a terminal
};

// Common desktop tools standing in for each Windows tool, most widespread first.
const QList<LinuxRow> &linuxRows()
{
    static const QList<LinuxRow> rows = {
        {QT_TRANSLATE_NOOP("SystemTools", "计算器"),
         {"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "speedcrunch", "xcalc"}},
        {QT_TRANSLATE_NOOP("SystemTools", "记事本"),
         {"gnome-text-editor", "gedit", "kwrite", "kate", "mousepad", "pluma", "xed", "featherpad", "leafpad",
          "xedit"}},
        {QT_TRANSLATE_NOOP("SystemTools", "画图"), {"pinta", "kolourpaint", "drawing", "mtpaint", "gimp"}},
        {kControlPanel,
         {"gnome-control-center", "systemsettings", "xfce4-settings-manager", "mate-control-center",
          "cinnamon-settings", "lxqt-config"}},
        {QT_TRANSLATE_NOOP("SystemTools", "UAC控制"), {"users-admin", "lxqt-admin-user", "kuser"}},
        {QT_TRANSLATE_NOOP("SystemTools", "系统信息"), {"hardinfo", "kinfocenter", "cpu-x", "lshw-gtk"}},
        {QT_TRANSLATE_NOOP("SystemTools", "资源监视器"),
         {"gnome-usage", "htop", "btop", "glances"},
         {"htop", "btop", "glances"}},
        {QT_TRANSLATE_NOOP("SystemTools", "桌面便签"), {"xpad", "knotes", "indicator-stickynotes", "gnote", "tomboy"}},
        {QT_TRANSLATE_NOOP("SystemTools", "磁盘清理"),
         {"bleachbit", "baobab", "filelight", "qdirstat", "mate-disk-usage-analyzer"}},
        {QT_TRANSLATE_NOOP("SystemTools", "显示设置"),
         {"arandr", "lxrandr", "xfce4-display-settings", "lxqt-config-monitor", "mate-display-properties"}},
        {QT_TRANSLATE_NOOP("SystemTools", "放大镜"), {"kmag", "magnus", "xzoom", "xmag"}},
        {QT_TRANSLATE_NOOP("SystemTools", "远程桌面连接"),
         {"remmina", "gnome-connections", "krdc", "vinagre", "xfreerdp", "rdesktop"}},
        {QT_TRANSLATE_NOOP("SystemTools", "屏幕键盘"), {"onboard", "florence", "xvkbd", "matchbox-keyboard", "kvkbd"}},
        {QT_TRANSLATE_NOOP("SystemTools", "任务管理器"),
         {"gnome-system-monitor", "plasma-systemmonitor", "ksysguard", "mate-system-monitor", "xfce4-taskmanager",
          "lxtask", "qps"}},
        {QT_TRANSLATE_NOOP("SystemTools", "注册表"), {"dconf-editor", "xfce4-settings-editor", "gconf-editor"}},
    };
    return rows;
}

QString findProgram(const QString &program, const QStringList &dirs)
{
    for (const QString &dir : dirs) {
        const QFileInfo info(dir + u'/' + program);
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return QString();
}

// The program a launcher entry starts, by base name ("env VAR=x prog" counts as prog).
QString programOf(const DesktopEntry &entry, const QString &path, int *extraArgs)
{
    QStringList words = DesktopEntries::commandLine(entry, path);
    if (!words.isEmpty() && QFileInfo(words.first()).fileName() == QLatin1String("env")) {
        words.removeFirst();
        while (!words.isEmpty() && words.first().contains(u'='))
            words.removeFirst();
    }
    *extraArgs = qMax(0, int(words.size()) - 1);
    const QString program = entry.tryExec.isEmpty() ? words.value(0) : entry.tryExec;
    return QFileInfo(program).fileName();
}

// Launcher entries by the program they start; for a program with several entries the one
// shown in menus and with the fewest arguments wins (the main window rather than one panel).
QHash<QString, QString> entriesByProgram(const QStringList &applicationDirs)
{
    struct Best
    {
        QString path;
        int rank = 0;
    };
    QHash<QString, Best> best;
    DesktopEntries::forEachApplication(applicationDirs, [&best](const QString &path, const DesktopEntry &entry) {
        int extraArgs = 0;
        const QString program = programOf(entry, path, &extraArgs);
        if (program.isEmpty())
            return true;
        const int rank = (entry.noDisplay ? 1000 : 0) + extraArgs;
        auto found = best.find(program);
        if (found == best.end() || rank < found->rank || (rank == found->rank && path < found->path))
            best.insert(program, {path, rank});
        return true;
    });
    QHash<QString, QString> result;
    for (auto it = best.cbegin(); it != best.cend(); ++it)
        result.insert(it.key(), it->path);
    return result;
}

} // namespace

namespace SystemTools {

ToolSearchPaths defaultSearchPaths()
{
    ToolSearchPaths paths;
    paths.programDirs = qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts);
    paths.applicationDirs = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    paths.terminal = qEnvironmentVariable("TERMINAL");
    paths.desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    return paths;
}

QList<SystemTool> builtInTools(const ToolSearchPaths &paths)
{
    const QHash<QString, QString> entries = entriesByProgram(paths.applicationDirs);
    int terminal = -1; // looked for once, when a tool needs one
    const auto haveTerminal = [&] {
        if (terminal < 0)
            terminal = Terminal::command(paths.programDirs, paths.terminal, paths.desktop).isEmpty() ? 0 : 1;
        return terminal == 1;
    };
    QList<SystemTool> tools;
    for (const LinuxRow &row : linuxRows()) {
        const QString name = QString::fromUtf8(row.name);
        for (const QString &program : row.programs) {
            const QString executable = findProgram(program, paths.programDirs);
            if (executable.isEmpty())
                continue;
            const QString path = entries.value(program, executable);
            // A console tool started without a terminal runs unseen: it is offered through its
            // launcher entry alone (Terminal=true starts it in one), and only with a terminal.
            if (path == executable ? row.consolePrograms.contains(program)
                                   : DesktopEntries::read(path).terminal && !haveTerminal())
                continue;
            tools.append({name, path, row.name == kControlPanel ? kControl : kLogo});
            break;
        }
    }
    return tools;
}

} // namespace SystemTools
