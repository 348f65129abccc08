/*
 * Rounds a buffer inward to whole huge pages and asks the kernel to back that range with them.
 */
#include "platform/MemoryHints.h"

#include <cstdint>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

void adviseHugePages(void* data, qsizetype bytes)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    constexpr auto kHuge = static_cast<std::uintptr_t>(kHugePageBytes);
    if (bytes < static_cast<qsizetype>(4 * kHuge))
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    // For example, begin 0x1F0000 with 8 MiB: first becomes 0x200000, last becomes 0x800000, so
    // three huge pages are advised.
    const std::uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t last = (begin + static_cast<std::uintptr_t>(bytes)) & ~(kHuge - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}
