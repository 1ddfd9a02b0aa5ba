#include "WindowList.h"

namespace WindowList {

QList<Window> read()
{
    return {};
}

} // namespace WindowList
