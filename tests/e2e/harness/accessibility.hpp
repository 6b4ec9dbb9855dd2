// What a screen reader gets of the app: an accessibility bus of the test's
// own (a session bus with at-spi-bus-launcher on it and accessibility
// switched on, as a desktop does when a screen reader runs) and a program's
// accessible tree read through AT-SPI (tests/fixtures/a11y-tree).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "process.hpp"

namespace e2e {

// One object as AT-SPI gives it.
struct Accessible {
  int depth = 0;
  std::string role;  // AT-SPI's role name: "frame", "menu bar", "document web", "heading", "link", "entry", ...
  std::string name;
  std::string locale;
  std::vector<std::string> states;  // "focused", "focusable", "showing", ...
  std::map<std::string, std::string> attributes;
  std::vector<std::string> actions;
  std::optional<std::size_t> parent;  // index into the tree's objects

  [[nodiscard]] bool has_state(std::string_view state) const;
};

class AccessibleTree {
 public:
  // Parses the helper's lines: depth, role, name, locale, states,
  // attributes and actions, tab-separated.
  static AccessibleTree parse(const std::string& text);

  [[nodiscard]] const std::vector<Accessible>& objects() const { return m_objects; }
  // The first object in tree order with this role and, when given, this name.
  [[nodiscard]] const Accessible* find(std::string_view role, std::optional<std::string_view> name = {}) const;
  // Every object with this role, in tree order, below `under` when given.
  [[nodiscard]] std::vector<const Accessible*> all(std::string_view role, const Accessible* under = nullptr) const;
  [[nodiscard]] bool within(const Accessible& object, const Accessible& ancestor) const;
  [[nodiscard]] std::vector<const Accessible*> children(const Accessible& object) const;
  // The deepest object with the state "focused", if any.
  [[nodiscard]] const Accessible* focused() const;
  // The tree as text, indented, for failure messages.
  [[nodiscard]] std::string describe() const;

 private:
  std::vector<Accessible> m_objects;
};

class AccessibilityBus {
 public:
  // Starts the session bus and the launcher in a folder of its own under
  // the temporary folder, and switches accessibility on; throws when either
  // does not come up.
  AccessibilityBus();
  ~AccessibilityBus();
  AccessibilityBus(const AccessibilityBus&) = delete;
  AccessibilityBus& operator=(const AccessibilityBus&) = delete;

  // What the app's environment needs for GTK and WebKit to expose it on
  // this bus (the harness otherwise switches their accessibility off).
  [[nodiscard]] std::map<std::string, std::string> app_env() const;
  // The accessible tree of the program `pid`, or nothing while it is not on
  // the bus.
  [[nodiscard]] std::optional<AccessibleTree> tree(pid_t pid) const;
  // The launcher's and the buses' output, for failure messages.
  [[nodiscard]] std::string log() const;

 private:
  std::filesystem::path m_dir;
  std::string m_address;
  Process m_bus;
  Process m_launcher;
};

// Whether this GTK can take a web view's accessible tree into the window's:
// its AT-SPI socket, which WebKitGTK plugs the page's tree into, came with
// GTK 4.14. Before that the web view is an empty filler (docs/accessibility.md).
bool gtk_plugs_page_tree();
// The running GTK's version, "4.8.3", for messages.
std::string gtk_version();

}  // namespace e2e
