#pragma once
// The C library's allocator, set once at start-up by the program and the benchmarks.

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace kvx::platform {

// An import or a project frees and takes again tens of megabytes at a time (the point list of
// 100,000 points is 37 MB). glibc maps a block above its threshold (at most 32 MB) straight
// from the kernel and unmaps it when freed, so every run paid for fresh pages again; kept in
// the heap, the next run reuses them. Free memory at the top of the heap goes back to the
// system once it passes 256 MB.
inline void tuneAllocator()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

// The whole pages within [begin, end) of a block still in use go back to the system: they read
// as zero bytes when next touched. For objects that are done with and whose zero bytes are
// what an empty one holds (a long list let go as it is written).
inline void discardPages(void* begin, void* end)
{
    static const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (std::uintptr_t(begin) + page - 1) / page * page;
    const std::uintptr_t last = std::uintptr_t(end) / page * page;
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

// The pages within [begin, end) of a large block not yet touched come from the system in
// large pages where it gives them on request: a list of a million records filled once pays
// for a few hundred page faults in place of ninety thousand.
inline void preferLargePages(void* begin, void* end)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t large = std::uintptr_t(2) << 20;
    const std::uintptr_t first = (std::uintptr_t(begin) + large - 1) / large * large;
    const std::uintptr_t last = std::uintptr_t(end) / large * large;
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)begin;
    (void)end;
#endif
}

} // namespace kvx::platform
