// The app on one of its own pages, reached the way a user meets it: the
// offline page when the site cannot be reached at start, the elsewhere page
// when the home address redirects to another site, the error page when the
// page's web process ends twice.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app_test.hpp"

namespace e2e {

struct OwnPage {
  std::string name;  // "offline", "error", "elsewhere"
  std::string heading;
  std::vector<std::string> actions;  // the page's links, in document order
};

// The three pages and what they say.
const std::vector<OwnPage>& own_pages();

class OwnPageTest : public AppTest {
 protected:
  // Starts the app and brings it to `page`, with a failure when the page
  // never shows. Afterwards the site answers again, and its home page
  // reports each load under "home", with its path.
  std::unique_ptr<AppInstance> start_on(const OwnPage& page, AppOptions options = {});

  // Where the elsewhere page's home address redirects to: the test server
  // under another host name, which is another site.
  static std::string elsewhere_target();
};

}  // namespace e2e
