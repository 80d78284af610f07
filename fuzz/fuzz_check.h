#pragma once
// A fuzz target's own checks: a failed one aborts, which the fuzzer reports with its input.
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
