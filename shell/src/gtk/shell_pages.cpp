#include "shell_pages.hpp"

#include <vector>

#include "window_state.hpp"

namespace shell {

Result<void> check_shell_page(const EmbeddedAssets* assets, std::string_view key) {
  if (key.empty() || (assets && assets->contains(key))) return {};
  return std::unexpected(Error("the page '" + std::string(key) + "' is not an embedded asset"));
}

bool show_shell_page(WindowState& state, const std::string& key, const std::string& address,
                     std::span<const Placeholder> values) {
  if (key.empty() || !state.pages.assets || !state.web_view) return false;
  auto bytes = state.pages.assets->get(key);
  if (!bytes) return false;
  // Every page may offer the way back to the start: the window's home
  // address, as the app gave it, so the page holds no address of its own.
  std::vector<Placeholder> all(values.begin(), values.end());
  all.push_back({"HOME", state.pages.home});
  const std::string html =
      fill_placeholders(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), all);
  webkit_web_view_load_alternate_html(state.web_view.get(), html.c_str(), address.c_str(), nullptr);
  return true;
}

}  // namespace shell
