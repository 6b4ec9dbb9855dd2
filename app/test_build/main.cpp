/*
 * Starts through the same run, with the test build's set-up step instead.
 */
#include "run.hpp"
#include "test_build.hpp"

int main() { return brisvelde::run(brisvelde::test_build::open_main_window); }
