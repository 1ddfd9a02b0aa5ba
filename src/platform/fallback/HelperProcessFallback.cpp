/*
 * limitSelf always reports false here; stream setup does nothing.
 */
#include "HelperProcess.h"

namespace HelperProcess {

bool limitSelf(qint64, int)
{
    return false;
}

void useBinaryStandardStreams() {}

} // namespace HelperProcess
