// The grants that page requests over the request channel are matched
// against. Pure: no window system involved.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace shell {

// Pages served by the shell itself, on its asset scheme.
struct LocalOrigin {};
// Pages on the network whose origin ("https://host" or "https://host:port")
// matches one of the patterns. An origin has no path or query, so a pattern
// such as "https://*.brisvelde.nl" cannot be met by a crafted path.
struct RemoteOrigin {
  std::vector<std::string> origin_patterns;
};
using GrantOrigin = std::variant<LocalOrigin, RemoteOrigin>;

// Patterns here and in RemoteOrigin are literal text in which "*" stands for
// any run of characters, the empty one included.
struct Grant {
  std::vector<std::string> windows;    // window label patterns
  std::vector<std::string> web_views;  // web view label patterns
  GrantOrigin origin;
  std::optional<std::size_t> scope = std::nullopt;  // key into GrantTable::command_scopes
};

using GrantList = std::map<std::string, std::vector<Grant>, std::less<>>;

// Built once by the application and only read afterwards. Scope values would
// be handed to a command that runs; matching never looks at them.
struct GrantTable {
  GrantList allow_list;  // command name -> grants that allow it
  GrantList deny_list;   // command name -> grants that deny it; a match here wins
  std::map<std::size_t, std::vector<std::string>> command_scopes;
  std::map<std::string, std::vector<std::string>, std::less<>> area_scopes;
};

// Who sent a request: the labels of the window and web view it came from and
// the address of the top-level document that sent it.
struct RequestSource {
  std::string_view window_label;
  std::string_view web_view_label;
  std::string_view page_url;
};

// The allow grants for `command` that hold for `source`; none when a deny
// grant holds for it too.
[[nodiscard]] std::vector<const Grant*> match_request(const GrantTable& table, std::string_view command,
                                                      const RequestSource& source);

// Whether `text` matches `pattern`, in which "*" stands for any run of
// characters. Linear in practice; never exponential.
[[nodiscard]] bool matches_pattern(std::string_view pattern, std::string_view text) noexcept;

}  // namespace shell
