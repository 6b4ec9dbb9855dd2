#include "text_field_menu.hpp"

#include <vector>

#include "toolkit/guard.hpp"

namespace shell {
namespace {

bool offered_by_us(WebKitContextMenuItem* item) {
  switch (webkit_context_menu_item_get_stock_action(item)) {
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR:
      return false;
    default:
      return true;
  }
}

// With the items gone, their separators would frame nothing: none at
// either end, and never two in a row.
void tidy_separators(WebKitContextMenu* menu) {
  std::vector<WebKitContextMenuItem*> surplus;
  WebKitContextMenuItem* last_kept = nullptr;
  for (GList* at = webkit_context_menu_get_items(menu); at; at = at->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(at->data);
    const bool separator = webkit_context_menu_item_is_separator(item);
    if (separator && (!last_kept || webkit_context_menu_item_is_separator(last_kept))) {
      surplus.push_back(item);
      continue;
    }
    last_kept = item;
  }
  if (last_kept && webkit_context_menu_item_is_separator(last_kept)) surplus.push_back(last_kept);
  for (WebKitContextMenuItem* item : surplus) webkit_context_menu_remove(menu, item);
}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, WebKitHitTestResult*, gpointer) {
  guarded("context menu", [&] {
    std::vector<WebKitContextMenuItem*> refused;
    for (GList* at = webkit_context_menu_get_items(menu); at; at = at->next) {
      auto* item = WEBKIT_CONTEXT_MENU_ITEM(at->data);
      if (!offered_by_us(item)) refused.push_back(item);
    }
    for (WebKitContextMenuItem* item : refused) webkit_context_menu_remove(menu, item);
    tidy_separators(menu);
  });
  // The menu shows; the page's script already kept it to text fields.
  return FALSE;
}

}  // namespace

void trim_text_field_menu(WebKitWebView* view) {
  g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), nullptr);
}

}  // namespace shell
