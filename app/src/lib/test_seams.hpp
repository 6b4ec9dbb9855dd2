#pragma once

#include "shell/app.hpp"

namespace brisvelde {

// In the test build: trusts the test server's certificate, and answers
// false after a failure report when it cannot. In the shipped build this
// does nothing, links nothing and answers true.
[[nodiscard]] bool prepare_test_build(const shell::App& app);

}  // namespace brisvelde
