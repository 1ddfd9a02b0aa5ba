#include "DesktopShortcuts.h"

#include "PortalShortcuts.h"
#include "ShowHideHotKey.h"

#include <QTimer>

using namespace Qt::StringLiterals;

const QString DesktopShortcuts::kShowHideId = u"show-hide"_s;
const QString DesktopShortcuts::kCaptureId = u"capture"_s;

DesktopShortcuts::DesktopShortcuts(QObject *parent)
    : QObject(parent)
{
    connect(PortalShortcuts::instance(), &PortalShortcuts::activated, this, [this](const QString &id) {
        if (id == kShowHideId)
            emit toggleRequested();
        else if (id == kCaptureId)
            emit captureRequested();
    });
    QTimer::singleShot(0, this, [] { bind(); });
}

bool DesktopShortcuts::wanted()
{
    return PortalShortcuts::wanted();
}

void DesktopShortcuts::bind(quintptr parent, bool change)
{
    using Purpose = ShowHideHotKey::Purpose;
    PortalShortcuts::instance()->bind(
        {{kShowHideId, tr("显示/隐藏主窗口"),
          ShowHideHotKey::desktopTrigger(ShowHideHotKey::storedKey(Purpose::ShowHide))},
         {kCaptureId, tr("屏幕截图"), ShowHideHotKey::desktopTrigger(ShowHideHotKey::storedKey(Purpose::Capture))}},
        WId(parent), change);
}

bool DesktopShortcuts::changeable()
{
    return PortalShortcuts::instance()->state() == PortalShortcuts::State::Bound;
}

QString DesktopShortcuts::noteText()
{
    PortalShortcuts *portal = PortalShortcuts::instance();
    switch (portal->state()) {
    case PortalShortcuts::State::Asking:
        return tr("正在向桌面申请热键……");
    case PortalShortcuts::State::Bound: {
        const auto shown = [portal](const QString &id) {
            const QString trigger = portal->trigger(id);
            return trigger.isEmpty() ? tr("未设置") : trigger;
        };
        return tr("热键由桌面绑定：显示/隐藏主窗口 %1，截图 %2").arg(shown(kShowHideId), shown(kCaptureId));
    }
    case PortalShortcuts::State::Idle:
    case PortalShortcuts::State::Unavailable:
        break;
    }
    return tr("本桌面不为程序绑定热键，请在桌面的键盘设置中添加快捷键：\n"
              "显示主窗口 QuorvikPcAssist --show\n截图 QuorvikPcAssist --capture");
}
