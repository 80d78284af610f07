#pragma once
// The C library's allocator, set once at start-up by the program and the benchmarks.

#include <malloc.h>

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

} // namespace kvx::platform
