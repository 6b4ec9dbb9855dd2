/*
 * Fills "{{NAME}}" placeholders in page text with HTML-escaped values, and picks the text that
 * names an address to the user.
 */
#include "core/page_text.hpp"

namespace shell {

std::string escape_html(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string fill_placeholders(std::string_view text, std::span<const Placeholder> values) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto open = text.find("{{");
    out.append(text.substr(0, open));
    if (open == std::string_view::npos) break;
    text.remove_prefix(open);
    const auto close = text.find("}}");
    const Placeholder* match = nullptr;
    if (close != std::string_view::npos) {
      const std::string_view name = text.substr(2, close - 2);
      for (const Placeholder& p : values) {
        // No break: of two values with the same name, the last one wins.
        if (p.name == name) match = &p;
      }
    }
    if (match) {
      // The value goes straight to the output and is not scanned again, so a "{{" inside it stays
      // plain text.
      out += escape_html(match->value);
      text.remove_prefix(close + 2);
    } else {
      out += "{{";
      // Only the braces are passed over, so in "{{a {{HOST}}" the inner placeholder is still found
      // and filled.
      text.remove_prefix(2);
    }
  }
  return out;
}

std::string host_for_display(const url::Url& address) {
  if (address.host && !address.host->text.empty()) return std::string(address.host->text);
  return url::href(address);
}

}  // namespace shell
