// Windows body: the system's own tools in the system and Windows folders.
#include "SystemTools.h"

#include <QCoreApplication> // QT_TRANSLATE_NOOP
#include <QDir>

#include <qt_windows.h>
#include <shlobj.h>

namespace {

// Resource icons: every row gets the logo except the control panel, which gets its own icon.
const QString kLogo = QStringLiteral(":/icon/logo32");
const QString kControl = QStringLiteral(":/icon/icon_control");
// The one row with an icon of its own.
const char *const kControlPanel = QT_TRANSLATE_NOOP("SystemTools", "控制面板");

struct WindowsRow
{
    const char *name; // source text (SystemTools context), translated where shown
    const char16_t *file;
    int folder; // index into programDirs: 0 system, 1 Windows
};

// Each file begins with a backslash, so it is appended straight to a folder path that has no
// trailing separator. Only regedit.exe uses the Windows folder; every other row uses the system
// folder.
const WindowsRow kWindowsRows[] = {
    {QT_TRANSLATE_NOOP("SystemTools", "计算器"), u"\\calc.exe", 0},
    {QT_TRANSLATE_NOOP("SystemTools", "记事本"), u"\\notepad.exe", 0},
    {QT_TRANSLATE_NOOP("SystemTools", "画图"), u"\\mspaint.exe", 0},
    {kControlPanel, u"\\control.exe", 0},
    {QT_TRANSLATE_NOOP("SystemTools", "UAC控制"), u"\\UserAccountControlSettings.exe", 0},
    {QT_TRANSLATE_NOOP("SystemTools", "系统信息"), u"\\msinfo32.exe", 0},
    {QT_TRANSLATE_NOOP("SystemTools", "资源监视器"), u"\\resmon.exe", 0},
    {QT_TRANSLATE_NOOP("SystemTools", "桌面便签"), u"\\stikynot.exe", 0},
    {QT_TRANSLATE_NOOP("SystemTools", "磁盘清理"), u"\\cleanmgr.exe", 0},
    {QT_TRANSLATE_NOOP("SystemTools", "显示设置"), u"\\dpiscaling.exe", 0},
    {QT_TRANSLATE_NOOP("SystemTools", "放大镜"), u"\\magnify.exe", 0},
    {QT_TRANSLATE_NOOP("SystemTools", "远程桌面连接"), u"\\mstsc.exe", 0},
    {QT_TRANSLATE_NOOP("SystemTools", "屏幕键盘"), u"\\osk.exe", 0},
    {QT_TRANSLATE_NOOP("SystemTools", "任务管理器"), u"\\taskmgr.exe", 0},
    {QT_TRANSLATE_NOOP("SystemTools", "注册表"), u"\\regedit.exe", 1},
};

QString specialFolder(int csidl)
{
    // If the call fails, the folder is empty and builtInTools then gives a root-relative path,
    // e.g. "\\calc.exe" becomes "/calc.exe".
    wchar_t buffer[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathW(nullptr, buffer, csidl, FALSE))
        return QString();
    return QString::fromWCharArray(buffer);
}

} // namespace

namespace SystemTools {

ToolSearchPaths defaultSearchPaths()
{
    // Only programDirs is filled: index 0 is the system folder and 1 is the Windows folder,
    // matching WindowsRow::folder. The other three members stay default-constructed.
    return {{specialFolder(CSIDL_SYSTEM), specialFolder(CSIDL_WINDOWS)}, {}, {}, {}};
}

QList<SystemTool> builtInTools(const ToolSearchPaths &paths)
{
    QList<SystemTool> tools;
    for (const WindowsRow &row : kWindowsRows) {
        // value() gives an empty string for an index past the end, so a shorter programDirs from a
        // caller leads to the same root-relative path.
        const QString folder = paths.programDirs.value(row.folder);
        const QString name = QString::fromUtf8(row.name);
        tools.append({name, QDir::fromNativeSeparators(folder + QString::fromUtf16(row.file)),
                      row.name == kControlPanel ? kControl : kLogo});
    }
    return tools;
}

} // namespace SystemTools
