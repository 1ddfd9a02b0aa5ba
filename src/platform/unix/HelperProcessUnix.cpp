#include "HelperProcess.h"

#include <sys/resource.h>

#if defined(__linux__)
#include <sys/prctl.h>

#include <csignal>
#endif

namespace HelperProcess {

bool limitSelf(qint64 memoryBytes, int cpuSeconds)
{
#if defined(__linux__)
    // The program gone (quit, crashed, killed), nobody waits for the answer.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    const rlimit memory{rlim_t(memoryBytes), rlim_t(memoryBytes)};
    // Past the soft limit the process gets SIGXCPU (ending it), past the hard one SIGKILL.
    const rlimit cpu{rlim_t(cpuSeconds), rlim_t(cpuSeconds) + 1};
    return setrlimit(RLIMIT_AS, &memory) == 0 && setrlimit(RLIMIT_CPU, &cpu) == 0;
}

void useBinaryStandardStreams()
{
    // Bytes already.
}

} // namespace HelperProcess
