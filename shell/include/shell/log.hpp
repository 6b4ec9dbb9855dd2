// The shell's log: GLib's log, in the log domain "brisvelde", so that
// `G_MESSAGES_DEBUG=brisvelde` or the journal's GLIB_DOMAIN=brisvelde picks
// out the app's own lines. Nothing logged may collect what the user does: an
// address is logged as its scheme and host only (`address_for_log`), never
// with its path, query or fragment, and never a local path.
#pragma once

#include <string>
#include <string_view>

#include "url/url.hpp"

namespace shell {

inline constexpr std::string_view LOG_DOMAIN = "brisvelde";

// Something the user would want to know went differently than asked (a
// hand-off or a download that did not happen), with the reason.
void log_notice(std::string_view text) noexcept;

// Something that should not happen: a hook or a handler failed.
void log_warning(std::string_view text) noexcept;

// "https://host" for a hierarchical address, "mailto:" for one without a host.
[[nodiscard]] std::string address_for_log(const url::Url& address);

}  // namespace shell
