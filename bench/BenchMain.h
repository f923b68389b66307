#pragma once

#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <functional>

namespace bench {

// The whole of a benchmark program's main: the registered benchmarks run inside an application
// object of the given kind. Benchmarks that build windows draw offscreen unless the
// environment names a platform. beforeExit lets go of what the benchmarks kept between their
// runs (a database) while the application still stands.
template <class Application>
int runBenchmarks(int argc, char** argv, bool drawsWindows = false, const std::function<void()>& beforeExit = {})
{
    if (drawsWindows && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (beforeExit)
        beforeExit();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
