// What the C runtime under a native library is told: how its OpenMP loops use threads, where its
// notes go, when freed heap goes back to the system. Linked into the text-recognition module.
#pragma once

namespace LibraryRuntime {

// Makes the OpenMP loops of libraries called from this thread run on this thread alone (where
// a library brings an OpenMP runtime); the setting belongs to the calling thread.
void oneThreadPerCaller();

// The file name that discards what is written to it, for a library's fopen.
const char *nullDeviceName();

// Hands heap memory that native libraries freed back to the system, where the allocator keeps it.
void releaseFreedHeap();

} // namespace LibraryRuntime
