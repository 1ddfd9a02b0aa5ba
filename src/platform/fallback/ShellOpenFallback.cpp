// Systems whose desktop service starts programs and opens documents alike (Windows: the
// shell's default action through ShellExecute).
#include "ShellOpen.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace ShellOpen {

bool openPath(const QString &path, const DesktopOpen::Failed &failed)
{
    if (!path.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return true;
    if (failed)
        failed(QFileInfo::exists(path) ? QCoreApplication::translate("DesktopOpen", "无法打开：系统无法启动它")
                                       : QCoreApplication::translate("DesktopOpen", "无法打开：文件不存在"));
    return false;
}

} // namespace ShellOpen
