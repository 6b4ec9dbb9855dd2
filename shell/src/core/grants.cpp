#include "shell/grants.hpp"

#include <algorithm>

#include "core/asset_resolution.hpp"
#include "url/url.hpp"

namespace shell {
namespace {

bool any_matches(const std::vector<std::string>& patterns, std::string_view text) {
  return std::ranges::any_of(patterns, [&](const std::string& p) { return matches_pattern(p, text); });
}

// A page on the asset scheme: exactly the scheme's origin, or a path under it.
bool is_local_page(std::string_view page_url) {
  if (!page_url.starts_with(ASSET_ORIGIN)) return false;
  const std::string_view rest = page_url.substr(ASSET_ORIGIN.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

// The page's origin as the URL Standard serializes it ("https://host:port"),
// which has no room for a path or query that could smuggle in a host name.
std::string page_origin(std::string_view page_url) {
  const auto parsed = url::parse(page_url);
  return parsed ? url::origin(*parsed) : std::string("null");
}

bool holds_for(const Grant& grant, const RequestSource& source) {
  if (!any_matches(grant.windows, source.window_label)) return false;
  if (!any_matches(grant.web_views, source.web_view_label)) return false;
  if (std::holds_alternative<LocalOrigin>(grant.origin)) return is_local_page(source.page_url);
  // A remote grant never covers the shell's own pages, whatever its pattern.
  return !is_local_page(source.page_url) &&
         any_matches(std::get<RemoteOrigin>(grant.origin).origin_patterns, page_origin(source.page_url));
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
