/*
 * Passes run the set-up step that opens the main window at home.
 */
#include "main_window.hpp"
#include "run.hpp"

int main() { return brisvelde::run(brisvelde::open_main_window_at_home); }
