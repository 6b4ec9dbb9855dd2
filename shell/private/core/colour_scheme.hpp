// Whether the app is drawn dark: the desktop's colour scheme where it states
// one, the toolkit's own setting otherwise. Pure.
#pragma once

#include <cstdint>
#include <optional>

namespace shell {

enum class ColourScheme { no_preference, dark, light };

// The settings portal's org.freedesktop.appearance color-scheme (0 no
// preference, 1 dark, 2 light). No answer, or a number the portal does not
// define (a later version's, or garbage), states nothing.
[[nodiscard]] ColourScheme colour_scheme_from_portal(std::optional<std::uint32_t> value) noexcept;

// Dark or not: the desktop's stated choice wins; without one the toolkit's
// own setting (the user's settings.ini) stays.
[[nodiscard]] bool prefers_dark(ColourScheme desktop, bool toolkit_prefers_dark) noexcept;

}  // namespace shell
