// What the app's own work costs around the web view: the navigation guard
// on an allowed address, and how long a refused address holds the event
// loop while it is handed to the desktop's default handler.
//
// The hand-off runs against a desktop of the benchmark's own: a stand-in
// browser registered for https the way a browser registers itself (a desktop
// entry and mimeapps.list), and no handler for mailto. With a display (run
// it under X11 or Wayland) each hand-off also asks it for an activation
// token, as the app does.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <variant>

#include "address_policy.hpp"
#include "navigation_request.hpp"
#include "toolkit/hand_off.hpp"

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

// What the shell does with a refused navigation the user asked for: the
// app's decision, then the hand-off with the window's display.
void refuse_and_hand_off(const shell::NavigationRequest& request) {
  const auto decision = brisvelde::on_navigation_request(request);
  if (const auto* away = std::get_if<shell::HandOff>(&decision)) {
    shell::hand_off(gdk_display_get_default(), away->address);
  }
}

// Each iteration is one refused navigation's hold on the event loop: the
// guard, the look-up of the default handler and the activation token. The
// handler's start runs on the hand-off's own thread, unwaited; clicks come
// apart, so the one before has started by then (not timed).
void hold(benchmark::State& state, const char* address) {
  const auto target = *url::parse(address);
  const shell::NavigationRequest request{target, true, false};
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (auto _ : state) refuse_and_hand_off(request);
}
BENCHMARK_CAPTURE(hold, refused_navigation_registered_handler, "https://elders.example/pagina")
    ->Iterations(1)
    ->Repetitions(50)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hold, refused_navigation_no_handler, "mailto:info@elders.example")
    ->Iterations(1)
    ->Repetitions(50)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The desktop of this benchmark: set before GLib first reads the user's folders.
std::filesystem::path make_desktop() {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("brisvelde-bench-" + std::to_string(getpid()));
  fs::create_directories(dir / "data/applications");
  fs::create_directories(dir / "config");
  std::ofstream(dir / "data/applications/stand-in-browser.desktop")
      << "[Desktop Entry]\nType=Application\nName=Stand-in browser\nExec=/bin/true %u\nStartupNotify=true\n"
         "MimeType=text/html;x-scheme-handler/http;x-scheme-handler/https;\n";
  std::ofstream(dir / "config/mimeapps.list")
      << "[Default Applications]\nx-scheme-handler/http=stand-in-browser.desktop\n"
         "x-scheme-handler/https=stand-in-browser.desktop\n";
  setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  return dir;
}

}  // namespace

int main(int argc, char** argv) {
  const auto desktop = make_desktop();
  // The display the hand-off asks for a token, when there is one.
  const bool display = gtk_init_check();
  benchmark::Initialize(&argc, argv);
  benchmark::AddCustomContext("display", display ? "yes: each hand-off gets an activation token" : "none");
  // The first look-up reads the whole desktop database; later ones find it
  // kept. What a session's first hand-off costs is measured once, here.
  const auto first = std::chrono::steady_clock::now();
  shell::hand_off(gdk_display_get_default(), *url::parse("https://elders.example/eerste"));
  benchmark::AddCustomContext(
      "first hand-off of the process (desktop database read)",
      std::to_string(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count()) +
          " ms");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(desktop);
  return 0;
}
