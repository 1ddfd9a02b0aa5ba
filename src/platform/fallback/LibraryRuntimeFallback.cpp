/*
 * Runtime hooks do nothing; the null device is /dev/null.
 */
#include "LibraryRuntime.h"

void LibraryRuntime::oneThreadPerCaller() {}

const char *LibraryRuntime::nullDeviceName()
{
    return "/dev/null";
}

void LibraryRuntime::releaseFreedHeap() {}
