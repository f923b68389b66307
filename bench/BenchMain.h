#pragma once

#include <QtGlobal>

#include <benchmark/benchmark.h>

namespace bench {

// The whole of a benchmark program's main: the registered benchmarks run inside an application
// object of the given kind. Benchmarks that build windows draw offscreen unless the
// environment names a platform.
template <class Application>
int runBenchmarks(int argc, char** argv, bool drawsWindows = false)
{
    if (drawsWindows && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
