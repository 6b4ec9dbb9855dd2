/*
 * Holds the default menus as compile-time tables and builds the label text for them. Titles mark
 * their mnemonic letter with "&" and write a literal ampersand as "&&"; item_title keeps that
 * notation when it adds the application's name, and mnemonic_label turns it into the underscore
 * notation of GTK labels. That conversion must come last and run once, since a second pass would
 * double the underscores.
 */
#include "core/menu.hpp"

namespace shell {
namespace {

// Hide, Hide Others and Services have no meaning on a Linux desktop and are
// left out; see docs/linux-menu.md.
constexpr MenuItem kApplicationItems[] = {
    {.title = "About", .action = "app.about", .add_name = true},
    {},
    {.title = "Quit", .action = "app.quit", .keys = {"<Control>q"}, .add_name = true},
};

constexpr MenuItem kFileItems[] = {
    {.title = "C&lose Window", .action = "win.close", .keys = {"<Control>w"}},
};

// Each command here sets page_first, while the other tables leave the route at its default.
constexpr MenuItem kEditItems[] = {
    {.title = "Undo", .action = "win.undo", .keys = {"<Control>z"}, .route = KeyRoute::page_first},
    {.title = "Redo", .action = "win.redo", .keys = {"<Control><Shift>z"}, .route = KeyRoute::page_first},
    {},
    {.title = "Cu&t", .action = "win.cut", .keys = {"<Control>x"}, .route = KeyRoute::page_first},
    {.title = "&Copy", .action = "win.copy", .keys = {"<Control>c"}, .route = KeyRoute::page_first},
    {.title = "&Paste", .action = "win.paste", .keys = {"<Control>v"}, .route = KeyRoute::page_first},
    {.title = "Select &All", .action = "win.select-all", .keys = {"<Control>a"}, .route = KeyRoute::page_first},
};

// Control where a Mac has Command, Super where it has Control; F11 as well,
// the full-screen key Linux users know.
constexpr MenuItem kViewItems[] = {
    {.title = "Toggle Full Screen", .action = "win.toggle-fullscreen", .keys = {"<Control><Super>f", "F11"}},
};

constexpr MenuItem kWindowItems[] = {
    {.title = "&Minimize", .action = "win.minimize", .keys = {"<Control>m"}},
    {.title = "Zoom", .action = "win.zoom"},
    {},
    {.title = "C&lose Window", .action = "win.close", .keys = {"<Control>w"}},
};

// The first menu has no title and Help has no items, so code that walks the table must cope with
// both.
constexpr Menu kMenus[] = {
    {.title = "", .items = kApplicationItems},
    {.title = "File", .items = kFileItems},
    {.title = "Edit", .items = kEditItems},
    {.title = "View", .items = kViewItems},
    {.title = "Window", .items = kWindowItems},
    {.title = "Help", .items = {}},
};

}  // namespace

std::span<const Menu> default_menus() noexcept { return kMenus; }

// Doubles each "&": "R&D" becomes "R&&D", which mnemonic_label shows as "R&D" again instead of
// marking the D.
std::string plain_title(std::string_view text) {
  std::string title;
  title.reserve(text.size());
  for (char c : text) {
    if (c == '&') title += '&';
    title += c;
  }
  return title;
}

std::string item_title(const MenuItem& item, std::string_view app_name) {
  std::string title(item.title);
  if (item.add_name && !app_name.empty()) title += ' ' + plain_title(app_name);
  return title;
}

std::string mnemonic_label(std::string_view title) {
  std::string label;
  label.reserve(title.size() + 1);
  for (std::size_t i = 0; i < title.size(); ++i) {
    const char c = title[i];
    if (c == '_') {
      label += "__";
    } else if (c != '&') {
      label += c;
    } else if (i + 1 < title.size() && title[i + 1] == '&') {
      // Skipping the second "&" keeps it from being read as the mark of the next letter.
      label += '&';
      ++i;
    } else if (i + 1 < title.size()) {
      // "C&lose" becomes "C_lose"; an "&" at the very end marks no letter and is dropped.
      label += '_';
    }
  }
  return label;
}

}  // namespace shell
