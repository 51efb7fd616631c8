// The figures that are measured inside one process: HALVORIN_ROOT=MAC-FOLDER halvorin-bench --benchmark_filter=...

#include <QApplication>

#include <benchmark/benchmark.h>

#include <iostream>

int main(int argc, char** argv)
try {
    benchmark::Initialize(&argc, argv);
    const QApplication application(argc, argv);
    return benchmark::RunSpecifiedBenchmarks() > 0 ? 0 : 1;
} catch (const std::exception& error) {
    std::cerr << "halvorin-bench: " << error.what() << '\n';
    return 1;
}
