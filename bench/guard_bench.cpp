// What the app's own work costs around the web view: the navigation guard
// on an allowed address, and how long a refused address holds the event
// loop while the shipped launcher hands it to the desktop.
#include <benchmark/benchmark.h>

#include "address_policy.hpp"
#include "external_handoff.hpp"
#include "navigation_guard.hpp"

namespace {

void guard_allowed_navigation(benchmark::State& state) {
  const auto target = *url::parse("https://www.brisvelde.nl/agenda/2026?maand=12#week-51");
  const shell::NavigationRequest request{target, true, false};
  for (auto _ : state) benchmark::DoNotOptimize(brisvelde::on_navigation_request(request));
}
BENCHMARK(guard_allowed_navigation);

void parse_and_guard_allowed_navigation(benchmark::State& state) {
  for (auto _ : state) {
    // What the shell does per navigation: parse the address, then decide.
    auto target = url::parse("https://www.brisvelde.nl/agenda/2026?maand=12#week-51");
    const shell::NavigationRequest request{*target, true, false};
    benchmark::DoNotOptimize(brisvelde::on_navigation_request(request));
  }
}
BENCHMARK(parse_and_guard_allowed_navigation);

// The shipped launcher, for real: each iteration is one refused navigation's
// hold on the event loop.
void refused_navigation_hand_off(benchmark::State& state) {
  const auto target = *url::parse("https://elders.example/pagina");
  const shell::NavigationRequest request{target, true, false};
  for (auto _ : state) benchmark::DoNotOptimize(brisvelde::on_navigation_request(request));
}
BENCHMARK(refused_navigation_hand_off)
    ->Iterations(1)
    ->Repetitions(50)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
