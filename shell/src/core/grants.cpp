#include "shell/grants.hpp"

#include <algorithm>

#include "core/asset_resolution.hpp"
#include "url/url.hpp"

namespace shell {
namespace {

bool any_matches(const std::vector<std::string>& patterns, std::string_view text) {
  return std::ranges::any_of(patterns, [&](const std::string& p) { return matches_pattern(p, text); });
}

bool holds_for(const Grant& grant, const RequestSource& source) {
  if (!any_matches(grant.windows, source.window_label)) return false;
  if (!any_matches(grant.web_views, source.web_view_label)) return false;
  const auto page = url::parse(source.page_url);
  // A page on the asset scheme's origin, whatever its path, query or fragment.
  const bool local = page && is_on_origin(*page, ASSET_ORIGIN);
  if (std::holds_alternative<LocalOrigin>(grant.origin)) return local;
  // A remote grant never covers the shell's own pages, whatever its pattern.
  // It is matched against the page's origin as the URL Standard serializes
  // it ("https://host:port"), which has no room for a path or query that
  // could smuggle in a host name.
  return !local && any_matches(std::get<RemoteOrigin>(grant.origin).origin_patterns,
                               page ? url::origin(*page) : std::string("null"));
}

const std::vector<Grant>* grants_for(const GrantList& list, std::string_view command) {
  auto it = list.find(command);
  return it == list.end() ? nullptr : &it->second;
}

}  // namespace

bool matches_pattern(std::string_view pattern, std::string_view text) noexcept {
  // Greedy match that, on a mismatch, lets the most recent "*" take one more
  // character; earlier stars never need revisiting, so this stays O(n * m).
  std::size_t p = 0, t = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<const Grant*> match_request(const GrantTable& table, std::string_view command,
                                        const RequestSource& source) {
  if (const auto* denied = grants_for(table.deny_list, command)) {
    if (std::ranges::any_of(*denied, [&](const Grant& g) { return holds_for(g, source); })) return {};
  }
  std::vector<const Grant*> matched;
  if (const auto* allowed = grants_for(table.allow_list, command)) {
    for (const Grant& grant : *allowed) {
      if (holds_for(grant, source)) matched.push_back(&grant);
    }
  }
  return matched;
}

}  // namespace shell
