// The default menu bar: the menus and items a desktop user expects of an app
// window, as data. The shell builds the window's menu bar and its keys from
// this table; the application adds nothing to it.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace shell {

// Who sees an item's key first.
enum class KeyRoute {
  // The window's own items: they act before the page sees the key, so they
  // work whatever the page does.
  window_first,
  // Editing: the page's listeners and the web view's own editing see the key
  // first, and the item acts only on a key they left alone.
  page_first,
};

struct MenuItem {
  // '&' marks the access key and "&&" stands for '&'. Empty: a separator.
  std::string_view title;
  // Named action: "app.<name>" on the application, "win.<name>" on the window.
  std::string_view action;
  // Accelerators in GTK's syntax ("<Control>q"); the first one is shown
  // beside the title.
  std::array<std::string_view, 2> keys{};
  KeyRoute route = KeyRoute::window_first;
  // The title reads `title`, a space and the application's name.
  bool add_name = false;
};

struct Menu {
  std::string_view title;  // empty: the application's name
  std::span<const MenuItem> items;
};

// The menus from left to right.
[[nodiscard]] std::span<const Menu> default_menus() noexcept;

// A plain text in access-key form: every '&' doubled, so none marks a key.
[[nodiscard]] std::string plain_title(std::string_view text);

// The item's title with the application's name (as plain text) added where
// the item asks for it; without a name the title stays as it is.
[[nodiscard]] std::string item_title(const MenuItem& item, std::string_view app_name);

// A title in access-key form ('&') turned into GTK's mnemonic form ('_'): the
// marked letter gets '_', "&&" becomes '&', and a '_' of the text is doubled
// so that it stays visible. A trailing lone '&' is dropped.
[[nodiscard]] std::string mnemonic_label(std::string_view title);

}  // namespace shell
