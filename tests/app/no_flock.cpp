// Preloaded into the program: every flock() fails as on a file system without locks (NFS without
// its lock service).
#include <cerrno>

extern "C" int flock(int, int)
{
    errno = ENOLCK;
    return -1;
}
