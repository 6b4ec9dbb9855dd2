#include "core/page_text.hpp"

#include <gtest/gtest.h>

namespace {

TEST(FillPlaceholders, ReplacesKnownNamesEscapedAndLeavesTheRest) {
  const shell::Placeholder values[] = {{"ADDRESS", "https://elders.example/a?b=1&c=\"2\"'<x>"}, {"HOST", "elders.example"}};
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"<a href=\"{{ADDRESS}}\">{{HOST}}</a>",
       "<a href=\"https://elders.example/a?b=1&amp;c=&quot;2&quot;&#39;&lt;x&gt;\">elders.example</a>"},
      {"{{HOST}}{{HOST}}", "elders.example" "elders.example"},
      {"{{ONBEKEND}} {{HOST", "{{ONBEKEND}} {{HOST"},
      {"{{{HOST}}}", "{{{HOST}}}" /* the name would be "{HOST" */},
      {"geen", "geen"},
      {"", ""},
      {"}}{{", "}}{{"},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::fill_placeholders(c.text, values), c.expected) << c.text;
}

TEST(FillPlaceholders, AValueIsNeverReadAsAPlaceholder) {
  const shell::Placeholder values[] = {{"A", "{{B}}"}, {"B", "nee"}};
  EXPECT_EQ(shell::fill_placeholders("{{A}}", values), "{{B}}");
}

TEST(HostForDisplay, NamesTheHostOrElseTheAddress) {
  struct Case {
    const char* address;
    const char* expected;
  };
  const Case cases[] = {
      {"https://Elders.Example:8443/pad?q", "elders.example"},
      {"https://127.0.0.1:47931/elders/doel", "127.0.0.1"},
      {"https://b\xC3\xBC" "cher.example/", "xn--bcher-kva.example"},
      {"mailto:iemand@elders.example", "mailto:iemand@elders.example"},
  };
  for (const Case& c : cases) {
    const auto parsed = url::parse(c.address);
    ASSERT_TRUE(parsed) << c.address;
    EXPECT_EQ(shell::host_for_display(*parsed), c.expected);
  }
}

}  // namespace
