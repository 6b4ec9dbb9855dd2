// Matching page requests against grants, with tables of our own making: the
// app's own table is empty, so only these show that a grant can hold at all.
#include "shell/grants.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shell::Grant;
using shell::GrantTable;
using shell::LocalOrigin;
using shell::RemoteOrigin;
using shell::RequestSource;

// The pattern has to cover the whole text, with case respected, and a star may stand for nothing,
// so "m*n" matches "mn". For "a*b*c" against "abbbcbc" the first c is not the end of the text, so
// the matcher must be able to go back and let a star take more. Trying each split for each star
// would take far too long on the 5000-letter cases.
TEST(GrantPattern, StarStandsForAnyRunOfCharacters) {
  struct Case {
    const char* pattern;
    std::string text;
    bool matches;
  };
  const std::vector<Case> cases = {
      {"", "", true},
      {"", "a", false},
      {"*", "", true},
      {"*", "anything at all", true},
      {"main", "main", true},
      {"main", "Main", false},
      {"main", "mai", false},
      {"main", "mainx", false},
      {"m*n", "main", true},
      {"m*n", "mn", true},
      {"m*n", "mainx", false},
      {"*a*b*", "xaxbx", true},
      {"*a*b*", "xbxax", false},
      {"a*", "ba", false},
      {"**", "x", true},
      {"a*b*c", "abbbcbc", true},
      {"a*b*c", "abbbcb", false},
      {"https://*.brisvelde.nl", "https://www.brisvelde.nl", true},
      {"https://*.brisvelde.nl", "https://brisvelde.nl", false},
      {"https://*.brisvelde.nl", "https://www.brisvelde.nl.elders.nl", false},
      // Many stars against a long near-miss: must finish, and say no.
      {"*a*a*a*a*a*a*a*a*a*a*a*a*b", std::string(5000, 'a'), false},
      {"*a*a*a*a*a*a*a*a*a*a*a*a*b", std::string(5000, 'a') + "b", true},
  };
  for (const auto& c : cases) {
    // The text is cut to 40 characters in the message, as some cases are thousands long.
    EXPECT_EQ(shell::matches_pattern(c.pattern, c.text), c.matches)
        << '"' << c.pattern << "\" against \"" << c.text.substr(0, 40) << '"';
  }
}

// A command without an entry, the empty one included, gives an empty result for local, remote and
// blank pages alike.
TEST(GrantMatch, AnEmptyTableGrantsNothingToAnyone) {
  const GrantTable nothing;
  for (const char* command : {"plugin:link-handoff|open", "plugin:app|name", "open", ""}) {
    for (const char* page : {"https://brisvelde.nl/", "brisvelde-asset://app/index.html", "about:blank"}) {
      EXPECT_TRUE(shell::match_request(nothing, command, RequestSource{"main", "main", page}).empty())
          << command << " from " << page;
    }
  }
}

TEST(GrantMatch, AGrantHoldsForItsLabelsOriginAndCommandOnly) {
  GrantTable table;
  // The two grants differ in origin, so no page can meet both. From window "main" a page of the
  // site counts through the first and an asset page through the second, which is why the expected
  // count is never 2. Window "mx" fits only "m*", and so only the second grant, which in turn asks
  // for web view "main".
  table.allow_list["plugin:a|open"] = {
      Grant{.windows = {"main"}, .web_views = {"*"}, .origin = RemoteOrigin{{"https://brisvelde.nl"}}},
      Grant{.windows = {"m*"}, .web_views = {"main"}, .origin = LocalOrigin{}},
  };
  struct Case {
    // A source is written as window label, web view label and page address, in that order;
    // swapping the two labels still compiles.
    const char* command;
    RequestSource source;
    std::size_t grants;
  };
  // Patterns respect case, yet the address in capitals matches, so the origin must be put in lower
  // case before it is compared. Text that does not parse as an address has no origin to match and
  // gets nothing.
  const std::vector<Case> cases = {
      {"plugin:a|open", {"main", "main", "https://brisvelde.nl/pagina"}, 1},
      {"plugin:a|open", {"main", "main", "brisvelde-asset://app/index.html"}, 1},
      {"plugin:a|open", {"main", "main", "brisvelde-asset://app"}, 1},
      {"plugin:a|open", {"main", "main", "https://elders.nl/"}, 0},
      // The pattern meets the page's origin, never its path, query or port-less look-alikes.
      {"plugin:a|open", {"main", "main", "https://brisvelde.nl:8443/"}, 0},
      {"plugin:a|open", {"main", "main", "https://elders.nl/https://brisvelde.nl"}, 0},
      {"plugin:a|open", {"main", "main", "https://elders.nl/?https://brisvelde.nl"}, 0},
      {"plugin:a|open", {"main", "main", "HTTPS://BRISVELDE.NL/x?y#z"}, 1},
      {"plugin:a|open", {"main", "main", "niet een adres"}, 0},
      {"plugin:a|open", {"other", "main", "https://brisvelde.nl/"}, 0},
      {"plugin:a|open", {"mx", "other", "brisvelde-asset://app/"}, 0},
      {"plugin:a|open", {"mx", "main", "brisvelde-asset://app/"}, 1},
      // Another host that merely starts like the asset origin is not local.
      {"plugin:a|open", {"main", "main", "brisvelde-asset://application/"}, 0},
      {"plugin:a|opener", {"main", "main", "https://brisvelde.nl/"}, 0},
      {"plugin:a|", {"main", "main", "https://brisvelde.nl/"}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shell::match_request(table, c.command, c.source).size(), c.grants)
        << c.command << " " << c.source.window_label << "/" << c.source.web_view_label << " " << c.source.page_url;
  }
}

TEST(GrantMatch, ARemotePatternNeverCoversTheShellsOwnPages) {
  GrantTable table;
  table.allow_list["plugin:a|open"] = {Grant{.windows = {"*"}, .web_views = {"*"}, .origin = RemoteOrigin{{"*"}}}};
  // Shows that the grant does hold for a remote page, so the empty result below comes from the
  // page being local and not from a grant that never matches.
  EXPECT_EQ(shell::match_request(table, "plugin:a|open", {"main", "main", "https://elders.nl/"}).size(), 1u);
  EXPECT_TRUE(shell::match_request(table, "plugin:a|open", {"main", "main", "brisvelde-asset://app/"}).empty());
}

TEST(GrantMatch, ADenyThatHoldsWinsOverAnyAllow) {
  GrantTable table;
  const Grant everywhere{.windows = {"*"}, .web_views = {"*"}, .origin = RemoteOrigin{{"*"}}};
  // The same grant twice gives two matches: the result is not stripped of duplicates.
  table.allow_list["plugin:a|open"] = {everywhere, everywhere};
  table.deny_list["plugin:a|open"] = {
      Grant{.windows = {"*"}, .web_views = {"*"}, .origin = RemoteOrigin{{"https://elders.nl"}}}};
  // The deny entry names another origin, so it leaves both allows standing here. On the denied
  // origin the whole result is empty, however many allows match.
  EXPECT_EQ(shell::match_request(table, "plugin:a|open", {"main", "main", "https://brisvelde.nl/"}).size(), 2u);
  EXPECT_TRUE(shell::match_request(table, "plugin:a|open", {"main", "main", "https://elders.nl/x"}).empty());
}

}  // namespace
