// The shipped build's home site, as the URL parser sees it: the host the
// address policy compares must be exactly the one the build derived.
#include <gtest/gtest.h>

#include "brisvelde/build_config.hpp"
#include "url/url.hpp"

namespace {

TEST(HomeSite, ParsesToTheHostTheBuildDerived) {
  auto home = url::parse(brisvelde::HOME_URL);
  ASSERT_TRUE(home) << brisvelde::HOME_URL;
  EXPECT_EQ(home->scheme, "https");
  ASSERT_TRUE(home->host);
  EXPECT_EQ(home->host->text, brisvelde::HOME_HOST);
}

}  // namespace
