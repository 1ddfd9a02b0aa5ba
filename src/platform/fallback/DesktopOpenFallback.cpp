// Systems whose desktop service fails only when nothing takes the target (Windows: the shell).
#include "DesktopOpen.h"

#include <QDesktopServices>

namespace DesktopOpen {

bool openerMissing(const QUrl &)
{
    return true;
}

bool startOpener(const QUrl &url, const Failed &)
{
    // The shell answers at once whether anything takes the target.
    return QDesktopServices::openUrl(url);
}

void useQtServicesForTest(bool) {}

bool openAddressAsWritten(const QString &address, const Failed &failed)
{
    // The shell takes what Qt hands it; nothing here names programs by case.
    return openUrl(QUrl(address, QUrl::StrictMode), failed);
}

} // namespace DesktopOpen
