#pragma once
// A fuzz target's own checks: a failed one names its line and aborts, which the fuzzer and the
// corpus replay both report.
#include <cstdio>
#include <cstdlib>

inline void fuzzCheck(bool ok, int line)
{
    if (!ok) {
        std::fprintf(stderr, "check failed at line %d\n", line);
        std::abort();
    }
}
#define CHECK(x) fuzzCheck((x), __LINE__)
