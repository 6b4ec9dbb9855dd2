// What the test build of the app does on top of the program's own start,
// and only it: it trusts the test suite's HTTPS server, opens its window
// on the port that server took, lets a test shorten the window's wait for
// quiet, and logs the items of its context menus.
// Built into the test build's programs alone.
#pragma once

#include <chrono>

#include "shell/app.hpp"
#include "shell/error.hpp"
#include "url/url.hpp"

namespace brisvelde::test_build {

// Trusts the test server's certificate for the home host and for
// 127.0.0.1, as which the server also stands in for a site elsewhere.
[[nodiscard]] shell::Result<void> trust_test_server(const shell::AppHandle& app);

// `home` on the port BRISVELDE_TEST_HOME_PORT names, when it is set: the
// test server takes whichever port is free when its suite starts, so that
// suites of several builds can run at once. An unset variable keeps `home`;
// a set one that names no port is an error, not a silent fallback onto a
// server the suite does not run.
[[nodiscard]] shell::Result<url::Url> start_address(url::Url home);

// How long the main window waits in quiet before its caches are let go:
// BRISVELDE_TEST_QUIET_SECONDS when set, so that a test need not wait
// minutes; the program's own figure otherwise.
[[nodiscard]] shell::Result<std::chrono::seconds> quiet_before_release();

// The test build's set-up step: trusts the test server, then opens the main
// window on the start address, after the quiet the environment asks for,
// and logs its context menus.
shell::Result<void> open_main_window(const shell::AppHandle& app);

}  // namespace brisvelde::test_build
