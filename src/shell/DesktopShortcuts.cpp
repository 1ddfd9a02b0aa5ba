/*
 * Connects the program's two desktop-bound actions to the shared PortalShortcuts instance. Presses
 * arrive as shortcut ids and become toggleRequested or captureRequested, and the portal's changed
 * signal is passed straight on. bind sends both shortcuts in one request, and the note text is
 * chosen from the portal's current state.
 */
#include "DesktopShortcuts.h"

#include "PortalShortcuts.h"

using namespace Qt::StringLiterals;

// These ids tie each bound shortcut to its action: bind sends them and the activated handler
// compares against them, so both must match exactly.
const QString DesktopShortcuts::kShowHideId = u"show-hide"_s;
const QString DesktopShortcuts::kCaptureId = u"capture"_s;

DesktopShortcuts::DesktopShortcuts(QObject *parent)
    : QObject(parent)
{
    // An id other than these two is ignored.
    connect(PortalShortcuts::instance(), &PortalShortcuts::activated, this, [this](const QString &id) {
        if (id == kShowHideId)
            emit toggleRequested();
        else if (id == kCaptureId)
            emit captureRequested();
    });
    connect(PortalShortcuts::instance(), &PortalShortcuts::changed, this, &DesktopShortcuts::changed);
}

bool DesktopShortcuts::wanted()
{
    return PortalShortcuts::wanted();
}

void DesktopShortcuts::bind(const QString &showHideTrigger, const QString &captureTrigger, quintptr parent, bool change)
{
    // Both shortcuts go in one request, so every call asks for both, each with its id, translated
    // description and preferred trigger.
    PortalShortcuts::instance()->bind(
        {{kShowHideId, tr("显示/隐藏主窗口"), showHideTrigger}, {kCaptureId, tr("屏幕截图"), captureTrigger}},
        WId(parent), change);
}

bool DesktopShortcuts::changeable() const
{
    // Only Bound counts. Asking, Idle and Unavailable all give false.
    return PortalShortcuts::instance()->state() == PortalShortcuts::State::Bound;
}

QString DesktopShortcuts::noteText() const
{
    PortalShortcuts *portal = PortalShortcuts::instance();
    switch (portal->state()) {
    case PortalShortcuts::State::Asking:
        return tr("正在向桌面申请热键……");
    case PortalShortcuts::State::Bound: {
        // A shortcut the desktop left without a trigger shows as "not set", not as a blank.
        const auto shown = [portal](const QString &id) {
            const QString trigger = portal->trigger(id);
            return trigger.isEmpty() ? tr("未设置") : trigger;
        };
        return tr("热键由桌面绑定：显示/隐藏主窗口 %1，截图 %2").arg(shown(kShowHideId), shown(kCaptureId));
    }
    // Idle and Unavailable leave the switch and get the instructions for binding the commands by
    // hand.
    case PortalShortcuts::State::Idle:
    case PortalShortcuts::State::Unavailable:
        break;
    }
    return tr("本桌面不为程序绑定热键，请在桌面的键盘设置中添加快捷键：\n"
              "显示主窗口 QuorvikPcAssist --show\n截图 QuorvikPcAssist --capture");
}
