#include "PortalScreenshot.h"

#include "DesktopSession.h"
#include "PortalRequest.h"

#include <QFile>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace PortalScreenshot {

bool wanted()
{
    return DesktopSession::isWayland();
}

bool asksOnlyTheProgramInFront()
{
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':');
    return desktops.contains(u"GNOME"_s, Qt::CaseInsensitive);
}

void request(WId parent, QObject *context, std::function<void(const QImage &)> done)
{
    // Non-interactive: the picture of the whole desktop, cut in the program's own overlay. GNOME
    // asks the user once whether the program may take it.
    const QVariantMap options{{u"interactive"_s, false}, {u"modal"_s, true}};
    PortalRequest::call(u"org.freedesktop.portal.Screenshot"_s, u"Screenshot"_s, {PortalRequest::parentWindow(parent)},
                        options, context, [done](uint response, const QVariantMap &results) {
                            const QUrl uri(results.value(u"uri"_s).toString());
                            if (response != 0 || !uri.isLocalFile()) {
                                done(QImage());
                                return;
                            }
                            // The desktop made the file for this request alone (GNOME in the
                            // user's Pictures folder): one left per capture would pile up there.
                            const QImage desktop(uri.toLocalFile());
                            QFile::remove(uri.toLocalFile());
                            done(desktop);
                        });
}

} // namespace PortalScreenshot
