#include "LibraryRuntime.h"

// Any C library header says which C library this is (__GLIBC__).
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Present where a library brought libgomp (tesseract does); weak, so that nothing else needs it.
extern "C" void omp_set_max_active_levels(int) __attribute__((weak));

void LibraryRuntime::oneThreadPerCaller()
{
    if (omp_set_max_active_levels)
        omp_set_max_active_levels(0);
}

const char *LibraryRuntime::nullDeviceName()
{
    return "/dev/null";
}

void LibraryRuntime::releaseFreedHeap()
{
#if defined(__GLIBC__)
    // glibc keeps the heaps of other threads mapped after their blocks are freed.
    malloc_trim(0);
#endif
}
