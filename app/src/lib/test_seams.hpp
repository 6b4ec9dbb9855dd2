#pragma once

#include "shell/app.hpp"
#include "shell/error.hpp"
#include "url/url.hpp"

namespace brisvelde {

// In the test build: trusts the test server's certificate, and answers
// false after a failure report when it cannot. In the shipped build this
// does nothing, links nothing and answers true.
[[nodiscard]] bool prepare_test_build(const shell::App& app);

// The address the main window starts on. In the test build the home address
// on the port BRISVELDE_TEST_HOME_PORT names, when it is set: the test
// server takes whichever port is free when its suite starts, so that suites
// of several builds can run at once. An unset variable keeps the home
// address; a set one that names no port is an error, not a silent fallback
// onto a server the suite does not run. In the shipped build: the home
// address as it is, and no environment is read.
[[nodiscard]] shell::Result<url::Url> start_address(url::Url home);

}  // namespace brisvelde
