/*
 * Reads, raises and restores the priority of the whole process. On Windows it uses the priority
 * class; elsewhere it uses the nice value. BatchWork switches the calling thread to batch
 * scheduling on Linux for its lifetime. raise returns the level that a later restore needs, so
 * calls pair as raise, then restore.
 */
#include "platform/ProcessPriority.h"

#include <QtGlobal>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <cerrno>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#endif

namespace ProcessPriority {

Level current()
{
#if defined(Q_OS_WIN)
    return static_cast<Level>(GetPriorityClass(GetCurrentProcess()));
#else
    errno = 0;
    const int value = getpriority(PRIO_PROCESS, 0);
    // getpriority can return -1 as a real value, so only errno shows a failure; a failure reads as
    // 0.
    return errno == 0 ? value : 0;
#endif
}

Level raise()
{
    const Level previous = current();
#if defined(Q_OS_WIN)
    SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
#else
    // The nice value closest to the high class; never lowered by raising.
    constexpr int kHigh = -10;
    // A lower nice value means a higher priority, so a process already at -10 or below is left
    // alone.
    if (previous > kHigh)
        setpriority(PRIO_PROCESS, 0, kHigh);
#endif
    return previous;
}

void restore(Level previous)
{
#if defined(Q_OS_WIN)
    SetPriorityClass(GetCurrentProcess(), static_cast<DWORD>(previous));
#else
    if (current() != previous)
        setpriority(PRIO_PROCESS, 0, previous);
#endif
}

BatchWork::BatchWork()
{
#if defined(Q_OS_LINUX)
    sched_param previous{};
    if (pthread_getschedparam(pthread_self(), &m_policy, &previous) != 0) {
        // -1 tells the destructor that nothing was changed, so there is nothing to put back.
        m_policy = -1;
        return;
    }
    m_priority = previous.sched_priority;
    const sched_param param{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
#endif
}

BatchWork::~BatchWork()
{
#if defined(Q_OS_LINUX)
    if (m_policy < 0)
        return;
    sched_param param{};
    param.sched_priority = m_priority;
    pthread_setschedparam(pthread_self(), m_policy, &param);
#endif
}

} // namespace ProcessPriority
