#pragma once
// A failed expectation of a fuzz target: said with its line, then the run stops.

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
