// Start-up failure reports on standard error: the thread and the place in the
// program first, then the message.
#pragma once

#include <source_location>
#include <string_view>

namespace shell {

void report_failure(std::string_view message, std::source_location where = std::source_location::current());

}  // namespace shell
