/*
 * Reads no windows here: every read returns an empty list.
 */
#include "WindowList.h"

namespace WindowList {

QList<Window> read(const QDeadlineTimer &, const QList<WId> &)
{
    return {};
}

} // namespace WindowList
