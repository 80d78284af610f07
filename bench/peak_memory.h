#pragma once
// Peak resident memory of a task run in a fresh process. A process's peak (getrusage's
// ru_maxrss) starts from the memory of the process it was forked from, so the benchmark's own
// data would be counted: the benchmark starts a small child (`option` + "=" + argument), which
// starts a second one (`option` + "-now=" + argument) that does the task and prints its peak
// before it (KB); the small one adds that child's peak (RUSAGE_CHILDREN, KB).

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>

namespace kvx::bench {

// The small child's part: runs the second one and prints "before peak"; the exit code.
inline int reportChildPeak(const QString& option, const QString& argument, int timeoutMs)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {option + QStringLiteral("-now=") + argument});
    if (!child.waitForFinished(timeoutMs) || child.exitCode() != 0)
        return 1;
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    std::printf("%s %ld\n", child.readAllStandardOutput().trimmed().constData(), children.ru_maxrss);
    return 0;
}

// The child's figures in KB: before and peak; empty when it failed.
inline QStringList childPeakFigures(const QString& option, const QString& argument, int timeoutMs)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {option + u'=' + argument});
    if (!child.waitForFinished(timeoutMs) || child.exitCode() != 0)
        return {};
    const QStringList figures = QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(u' ');
    return figures.size() == 2 ? figures : QStringList();
}

// before_MB and peak_MB as counters of a state whose loop has run; false when the child failed.
inline bool setPeakCounters(benchmark::State& state, const QStringList& figures)
{
    if (figures.size() != 2)
        return false;
    state.counters["before_MB"] = figures[0].toDouble() / 1024.0;
    state.counters["peak_MB"] = figures[1].toDouble() / 1024.0;
    return true;
}

// The benchmark's part: before_MB and peak_MB as counters; false (the state skipped with
// `failure`) when the child failed.
inline bool measureChildPeak(benchmark::State& state, const QString& option, const QString& argument, int timeoutMs,
                             const char* failure)
{
    QStringList figures;
    for (auto _ : state) {
        figures = childPeakFigures(option, argument, timeoutMs);
        if (figures.isEmpty()) {
            state.SkipWithError(failure);
            return false;
        }
    }
    return setPeakCounters(state, figures);
}

} // namespace kvx::bench
