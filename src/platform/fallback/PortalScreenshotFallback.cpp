// Systems without desktop portals: the window system's own grab is the way.
#include "PortalScreenshot.h"

#include <QTimer>

namespace PortalScreenshot {

bool wanted()
{
    return false;
}

bool asksOnlyTheProgramInFront()
{
    return false;
}

void request(WId parent, QObject *context, std::function<void(const QImage &)> done)
{
    Q_UNUSED(parent);
    QTimer::singleShot(0, context, [done] { done(QImage()); });
}

} // namespace PortalScreenshot
