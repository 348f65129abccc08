#pragma once

#include <QtGlobal>

#include <benchmark/benchmark.h>

// The iterations of a benchmark that runs a fixed number of times: that number, or one when the program
// runs as a test (QUORREL_BENCH_ONCE set), which only shows that every benchmark still does its work and
// passes its own checks. Read when the benchmarks are registered, before main.
inline benchmark::IterationCount benchIterations(benchmark::IterationCount count)
{
    return qEnvironmentVariableIsSet("QUORREL_BENCH_ONCE") ? 1 : count;
}
