#include "platform/ProcessPriority.h"

#include <QtGlobal>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <cerrno>
#include <sys/resource.h>
#endif

namespace ProcessPriority {

void raise()
{
#if defined(Q_OS_WIN)
    SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
#else
    // The nice value closest to the high class; only ever raised, never lowered.
    constexpr int kHigh = -10;
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, 0);
    if (errno == 0 && current > kHigh)
        setpriority(PRIO_PROCESS, 0, kHigh);
#endif
}

} // namespace ProcessPriority
