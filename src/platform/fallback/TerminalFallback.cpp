// Systems where a console program opens its own window (Windows) or that have no terminal to ask.
#include "Terminal.h"

namespace Terminal {

QStringList command(const QStringList &, const QString &, const QString &)
{
    return {};
}

QStringList command()
{
    return {};
}

} // namespace Terminal
