#include "address_policy.hpp"

#include "brisvelde/build_config.hpp"

namespace brisvelde {

bool is_allowed_url_for(const url::Url& u, std::string_view home_host) noexcept {
  const std::string_view scheme = u.scheme;
  if (scheme == "blob" || scheme == "data" || scheme == "about") return true;
  if (scheme != "https" || !u.host) return false;
  const std::string_view host = u.host->text;
  constexpr std::string_view www = "www.";
  return host == home_host ||
         (host.size() == www.size() + home_host.size() && host.starts_with(www) && host.ends_with(home_host));
}

bool is_allowed_url(const url::Url& u) noexcept { return is_allowed_url_for(u, HOME_HOST); }

bool may_hand_off(const url::Url& u) noexcept {
  const std::string_view scheme = u.scheme;
  return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "tel";
}

}  // namespace brisvelde
