// The one main() of the benchmark program; every bench/*.cpp only registers
// its benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
