#pragma once

#include "shell/app.hpp"

namespace brisvelde {

// In the test build: trusts the test server's certificate. In the shipped
// build this does nothing and links nothing.
void prepare_test_build(const shell::App& app);

}  // namespace brisvelde
