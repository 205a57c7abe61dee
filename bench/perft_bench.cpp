// Perft through the game's own side objects against a bitboard perft, to show how far the
// text-cell engine is from what the machine can do. Not run by the tests.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "bench/bitboard_perft.h"
#include "board/perft.h"

namespace {

constexpr int kDepth = 8;

void BM_EnginePerft(benchmark::State& state) {
    std::uint64_t leaves = 0;
    for (auto _ : state) leaves = perftFromStart(kDepth);
    state.counters["leaves"] = static_cast<double>(leaves);
    state.counters["leaves/s"] =
        benchmark::Counter(static_cast<double>(leaves), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_EnginePerft)->Unit(benchmark::kMillisecond);

void BM_BitboardPerft(benchmark::State& state) {
    std::uint64_t leaves = 0;
    for (auto _ : state) leaves = bitboardPerftFromStart(kDepth);
    state.counters["leaves"] = static_cast<double>(leaves);
    state.counters["leaves/s"] =
        benchmark::Counter(static_cast<double>(leaves), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BitboardPerft)->Unit(benchmark::kMillisecond);

template <typename F>
double secondsFor(F run) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(run());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("sizeof(SideBoard) = %zu, sizeof(AiSide) = %zu, sizeof(YourSide) = %zu bytes\n",
                sizeof(SideBoard), sizeof(AiSide), sizeof(YourSide));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // One more timed run of each, for the ratio.
    const double engine = secondsFor([] { return perftFromStart(kDepth); });
    const double bitboard = secondsFor([] { return bitboardPerftFromStart(kDepth); });
    std::printf("perft(%d) = %llu leaves: engine %.3f s, bitboard %.4f s, engine/bitboard = %.1fx\n",
                kDepth, static_cast<unsigned long long>(perftFromStart(kDepth)), engine, bitboard,
                engine / bitboard);
    return 0;
}
