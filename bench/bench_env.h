#pragma once
// Benchmarks run in a temporary program, config and data folder on the offscreen platform,
// with scripted prompts that answer nothing.
#include <QString>

namespace kvx::bench {
QString tempRoot();
}
