// Parse cost against input size for long and pathological URLs. Each case
// runs at sizes from 1 KiB to 1 MiB; the reported complexity and the
// bytes-per-second figure show whether cost grows linearly with the input.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "url/url.hpp"

namespace {

std::string repeat_to(std::string_view unit, std::size_t bytes) {
  std::string out;
  // The loop may overshoot by less than one unit, and the extra room avoids a reallocation then.
  // For "../" and 1024 bytes it stops after 342 units, at 1026.
  out.reserve(bytes + unit.size());
  while (out.size() < bytes) out += unit;
  return out;
}

template <typename Make>
void run(benchmark::State& state, Make make, const url::Url* base = nullptr) {
  const auto n = static_cast<std::size_t>(state.range(0));
  // Built before the timed loop, so that only parsing is measured.
  const std::string input = make(n);
  for (auto _ : state) {
    auto u = url::parse(input, base);
    benchmark::DoNotOptimize(u);
    // A refused input is reported as an error, since the time of an early refusal would say
    // nothing about growth.
    if (!u) state.SkipWithError("input did not parse");
  }
  // Uses the real length, not n, because prefixes and whole units add to it: host_of_dots at 1024
  // parses 1032 bytes.
  state.SetComplexityN(static_cast<std::int64_t>(input.size()));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}

void host_of_dots(benchmark::State& state) {
  run(state, [](std::size_t n) { return "http://" + repeat_to(".", n) + "/"; });
}

void single_dot_segments(benchmark::State& state) {
  run(state, [](std::size_t n) { return "http://h/" + repeat_to("./", n) + "x"; });
}

void parent_segments(benchmark::State& state) {
  run(state, [](std::size_t n) { return "http://h/" + repeat_to("../", n) + "x"; });
}

void deep_path_then_back(benchmark::State& state) {
  // The halves are equal in bytes, not in segments. At 1024 there are 256 "a/" and 171 "../", so
  // 85 of the a segments survive.
  run(state, [](std::size_t n) {
    return "http://h/" + repeat_to("a/", n / 2) + repeat_to("../", n / 2);
  });
}

void long_path(benchmark::State& state) {
  run(state, [](std::size_t n) { return "https://example.com/" + repeat_to("segment/x%20y/", n); });
}

void path_to_percent_encode(benchmark::State& state) {
  // Makes the output outgrow the input: nine of the unit's twelve bytes need encoding in a path,
  // which turns 12 bytes into 30.
  run(state, [](std::size_t n) { return "https://example.com/" + repeat_to("a b\"<>`{}\xC3\xA9/", n); });
}

void long_query_and_fragment(benchmark::State& state) {
  run(state, [](std::size_t n) {
    return "https://example.com/?" + repeat_to("k=v&'", n / 2) + "#" + repeat_to("f ", n / 2);
  });
}

void many_at_signs(benchmark::State& state) {
  // Only the last @ ends the user info; the earlier ones belong to it. A parser that starts over
  // at each @ would show quadratic cost here.
  run(state, [](std::size_t n) { return "http://" + repeat_to("@", n) + "h/"; });
}

void international_host(benchmark::State& state) {
  // The literal is split because a hex escape takes every hex digit that follows, and the c of
  // "cher" is one.
  run(state, [](std::size_t n) { return "https://" + repeat_to("b\xC3\xBC" "cher.", n) + "example/"; });
}

void opaque_path(benchmark::State& state) {
  // No slash follows the scheme's colon, so there are no segments to split or dots to resolve.
  run(state, [](std::size_t n) { return "data:text/plain," + repeat_to("abc \x01", n); });
}

void relative_to_deep_base(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  static std::optional<url::Url> base;
  base = url::parse("http://h/" + repeat_to("dir/", n));
  run(state, [](std::size_t) { return std::string("../../x?y"); }, &*base);
  // Must come after run, which has just set N to the nine bytes of the relative address. The size
  // that varies here is the base's, so n replaces it; the bytes-per-second figure still counts the
  // nine.
  state.SetComplexityN(static_cast<std::int64_t>(n));
}

void typical(benchmark::State& state) {
  const std::string input = "https://user@www.example.com:8443/path/to/page.html?query=1&b=2#section";
  for (auto _ : state) {
    auto u = url::parse(input);
    benchmark::DoNotOptimize(u);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}

constexpr std::int64_t smallest = 1 << 10;
constexpr std::int64_t largest = 1 << 20;

}  // namespace

// Steps of four from 1024 to 1048576 give six sizes, to which the linear fit is made.
#define SIZED(f) BENCHMARK(f)->RangeMultiplier(4)->Range(smallest, largest)->Complexity(benchmark::oN)

SIZED(host_of_dots);
SIZED(single_dot_segments);
SIZED(parent_segments);
SIZED(deep_path_then_back);
SIZED(long_path);
SIZED(path_to_percent_encode);
SIZED(long_query_and_fragment);
SIZED(many_at_signs);
SIZED(international_host);
SIZED(opaque_path);
SIZED(relative_to_deep_base);
// Registered without sizes, as its input is fixed and it sets no N to fit.
BENCHMARK(typical);

BENCHMARK_MAIN();
