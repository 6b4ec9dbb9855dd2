// Spelling help in the page's text fields: a misspelt word gets the right
// word offered in the field's context menu, in Dutch and in the languages of
// the user's locale, and choosing it puts it into the field. The menu offers
// the suggestions and the editing items, never to ignore or learn a word.
// The dictionaries are the test's own (harness/spelling_dictionary.hpp), and
// they are read once the user types, not at start-up.
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <sstream>
#include <thread>
#include <vector>

#include "harness/app_test.hpp"
#include "harness/screen.hpp"
#include "harness/spelling_dictionary.hpp"

namespace e2e {
namespace {

// A text area that reports where its first word is and, at every change,
// its value.
std::string field_page() {
  return html_page("<style>textarea { font: 32px monospace; width: 700px; height: 90px; padding: 8px; }</style>",
                   "<textarea id=veld spellcheck=true></textarea><script>"
                   "const veld = document.getElementById('veld');"
                   "veld.focus();"
                   "veld.addEventListener('input', () => report('value', veld.value));"
                   "const r = veld.getBoundingClientRect();"
                   "report('field', Math.round(r.left + 50) + ' ' + Math.round(r.top + 30) + ' ' + innerHeight);"
                   "</script>");
}

// The items of the last context menu the app showed, as the test build logs them.
std::string last_menu(const std::string& output) {
  const auto at = output.rfind("context menu: ");
  if (at == std::string::npos) return "";
  const auto start = at + std::string("context menu: ").size();
  return output.substr(start, output.find('\n', start) - start);
}

// "x y innerHeight" moved by (dx, dy).
std::string shifted(const std::string& where, int dx, int dy) {
  int x = 0, y = 0, view_height = 0;
  std::istringstream(where) >> x >> y >> view_height;
  return std::to_string(x + dx) + " " + std::to_string(y + dy) + " " + std::to_string(view_height);
}

// The names of the files opened in a folder since the watch began, as the
// kernel reports them, whichever process opened them.
class OpenedFiles {
 public:
  explicit OpenedFiles(const std::filesystem::path& folder) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (m_fd < 0 || inotify_add_watch(m_fd, folder.c_str(), IN_OPEN) < 0) ADD_FAILURE() << "no watch on " << folder;
  }
  ~OpenedFiles() { close(m_fd); }
  OpenedFiles(const OpenedFiles&) = delete;
  OpenedFiles& operator=(const OpenedFiles&) = delete;

  bool opened(const std::string& name) {
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(m_fd, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0) m_seen.emplace_back(event->name);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return std::ranges::find(m_seen, name) != m_seen.end();
  }

 private:
  int m_fd;
  std::vector<std::string> m_seen;
};

class Spelling : public AppTest {
 protected:
  // Moves the pointer over a point of the web view, as AppInstance::click
  // reckons it, without clicking.
  void point_at(AppInstance& app, const std::string& where) {
    int x = 0, y = 0, view_height = 0;
    std::istringstream(where) >> x >> y >> view_height;
    const Geometry g = x11().geometry(*app.wait_window());
    move_pointer(display(), g.x + x, g.y + g.height - view_height + y);
  }
};

TEST_F(Spelling, AMisspeltWordIsOfferedTheRightOneAndChoosingItPutsItIntoTheField) {
  struct Case {
    std::string language;  // of the test's dictionary
    std::map<std::string, std::string> locale;
    std::string word, typed;
  };
  const Case cases[] = {
      // Dutch whatever the locale says.
      {"nl", {{"LANGUAGE", ""}, {"LC_ALL", "C.UTF-8"}, {"LC_MESSAGES", ""}, {"LANG", ""}}, "brisveldeplein", "brisvledeplein"},
      // And the user's own language.
      {"de_DE", {{"LANGUAGE", "de_DE"}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "C.UTF-8"}}, "ostrandsgasse", "ostradnsgasse"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    install_spelling_dictionary(scratch() / "desktop/share-0", c.language, {c.word, "vandaag", "heute"});
    OpenedFiles dictionaries(scratch() / "desktop/share-0/hunspell");
    server().page("/", field_page());
    auto app = start_app({.env = c.locale});
    const auto field = server().wait_report("field", 30s);
    ASSERT_TRUE(field) << app->output();
    ASSERT_TRUE(app->wait_window()) << app->output();
    // A dictionary costs memory and time, and nothing has been typed yet.
    EXPECT_FALSE(dictionaries.opened(c.language + ".dic"));

    // The field has the focus: the window gets the keyboard, then the word.
    app->key("End");
    app->type(c.typed + " ");
    ASSERT_TRUE(eventually([&] {
      const auto values = server().reports("value");
      return !values.empty() && values.back() == c.typed + " ";
    })) << ::testing::PrintToString(server().reports("value")) << app->output();
    EXPECT_TRUE(dictionaries.opened(c.language + ".dic"));

    // The menu on the word, by a right click on it. It opens under the
    // pointer, with its first entry, the first suggestion, just below; the
    // pointer rests on that entry and the keyboard's Return chooses it.
    app->click(*field, 3);
    ASSERT_TRUE(eventually([&] { return !last_menu(app->output()).empty(); })) << app->output();
    std::this_thread::sleep_for(500ms);  // the popover's first frame
    point_at(*app, shifted(*field, 60, 22));
    std::this_thread::sleep_for(300ms);
    app->press("Return");
    EXPECT_TRUE(eventually([&] {
      const auto values = server().reports("value");
      return !values.empty() && values.back() == c.word + " ";
    })) << "the field holds '" << server().reports("value").back() << "'\n" << app->output();

    const std::string menu = last_menu(app->output());
    EXPECT_TRUE(menu.starts_with("WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS")) << menu;
    for (const char* refused : {"IGNORE_SPELLING", "LEARN_SPELLING", "IGNORE_GRAMMAR"}) {
      EXPECT_EQ(menu.find(refused), std::string::npos) << menu;
    }
    app->close_window();
    EXPECT_EQ(app->wait_exit(), 0) << app->output();
    // enchant would keep its personal word lists there: the app writes none.
    EXPECT_FALSE(std::filesystem::exists(home() / ".config/enchant"));
  }
}

}  // namespace
}  // namespace e2e
