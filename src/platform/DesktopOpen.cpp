// Qt's desktop services hand the target to the desktop's opener (Windows: the shell; freedesktop:
// xdg-open, else the BROWSER variable or a browser Qt knows) and say whether they found one.
#include "DesktopOpen.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>

namespace DesktopOpen {

QString noHandlerReason(const QUrl &url)
{
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        return QCoreApplication::translate("DesktopOpen", "无法打开：系统中没有可用的浏览器");
    if (url.isLocalFile())
        return QCoreApplication::translate("DesktopOpen", "无法打开：系统中没有能打开这种文件的程序");
    return QCoreApplication::translate("DesktopOpen", "无法打开：系统中没有能打开这个地址的程序");
}

bool openUrl(const QUrl &url, const Failed &failed)
{
    QString reason;
    if (!url.isValid() || url.isRelative())
        reason = QCoreApplication::translate("DesktopOpen", "无法打开：地址无效");
    else if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        reason = QCoreApplication::translate("DesktopOpen", "无法打开：文件不存在");
    else if (!startOpener(url, failed))
        reason = openerMissing(url) ? noHandlerReason(url)
                                    : QCoreApplication::translate("DesktopOpen", "无法打开：桌面环境不支持打开它");
    if (reason.isEmpty())
        return true;
    if (failed)
        failed(reason);
    return false;
}

} // namespace DesktopOpen
