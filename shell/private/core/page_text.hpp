// The shell's own pages are embedded HTML with placeholders ("{{ADDRESS}}")
// filled in when a page is shown. Pure.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "url/url.hpp"

namespace shell {

struct Placeholder {
  std::string_view name;   // without the braces: "ADDRESS"
  std::string_view value;  // plain text; escaped here
};

// `text` with every "{{NAME}}" of `values` replaced by its value, escaped for
// HTML text and attribute values alike. Other braces stay as they are.
[[nodiscard]] std::string fill_placeholders(std::string_view text, std::span<const Placeholder> values);

[[nodiscard]] std::string escape_html(std::string_view text);

// How a page names where an address leads: its host, or for an address
// without one (mailto:, tel:) the address itself.
[[nodiscard]] std::string host_for_display(const url::Url& address);

}  // namespace shell
