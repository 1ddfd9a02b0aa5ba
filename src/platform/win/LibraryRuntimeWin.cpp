#include "LibraryRuntime.h"

void LibraryRuntime::oneThreadPerCaller()
{
    // The Windows build of the library has no OpenMP.
}

const char *LibraryRuntime::nullDeviceName()
{
    return "nul";
}

void LibraryRuntime::releaseFreedHeap()
{
    // Nothing to trim: this is for the per-thread heaps glibc keeps mapped.
}
