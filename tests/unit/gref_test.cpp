// The owning pointers for GLib and WebKit values. A counting GObject type
// shows when an instance really goes; reference counts show what a GRef
// took over and what it added.
#include <gtest/gtest.h>

#include <utility>

#include "counting_object.hpp"
#include "toolkit/gref.hpp"

namespace {

using shell::GRef;
using shell::GUnique;
using shell::GUniqueOut;

guint ref_count(gpointer object) { return G_OBJECT(object)->ref_count; }

class GRefTest : public testing::Test {
 protected:
  void SetUp() override { m_live_before = counting::live(); }
  void TearDown() override { EXPECT_EQ(counting::live(), m_live_before) << "an instance outlived its owners"; }

 private:
  int m_live_before = 0;
};

TEST_F(GRefTest, AdoptTakesOverTheCallersReference) {
  {
    auto ref = GRef<TestCounted>::adopt(counting::make_owned());
    EXPECT_EQ(counting::live(), 1);
    EXPECT_EQ(ref_count(ref.get()), 1u);
  }
  EXPECT_EQ(counting::live(), 0);
}

TEST_F(GRefTest, RetainAddsAReferenceAndLeavesTheCallersOwn) {
  TestCounted* raw = counting::make_owned();
  {
    auto ref = GRef<TestCounted>::retain(raw);
    EXPECT_EQ(ref_count(raw), 2u);
  }
  EXPECT_EQ(ref_count(raw), 1u);
  EXPECT_EQ(counting::live(), 1);
  // The caller's reference, handed to a GRef so the test holds none by hand.
  (void)GRef<TestCounted>::adopt(raw);
  EXPECT_EQ(counting::live(), 0);
}

TEST_F(GRefTest, AdoptSinksAFloatingReference) {
  TestCounted* raw = counting::make_floating();
  ASSERT_TRUE(g_object_is_floating(raw));
  {
    auto ref = GRef<TestCounted>::adopt(raw);
    EXPECT_FALSE(g_object_is_floating(raw));
    EXPECT_EQ(ref_count(raw), 1u);
  }
  EXPECT_EQ(counting::live(), 0);
}

TEST_F(GRefTest, RetainOfAFloatingObjectLeavesItFloatingForItsOwner) {
  TestCounted* raw = counting::make_floating();
  {
    auto ref = GRef<TestCounted>::retain(raw);
    EXPECT_TRUE(g_object_is_floating(raw));
    EXPECT_EQ(ref_count(raw), 2u);
  }
  // The floating reference is the one a container would sink.
  auto owner = GRef<TestCounted>::adopt(raw);
  EXPECT_EQ(ref_count(raw), 1u);
}

TEST_F(GRefTest, CopiesEachOwnAReference) {
  auto first = GRef<TestCounted>::adopt(counting::make_owned());
  {
    GRef<TestCounted> second = first;
    EXPECT_EQ(ref_count(first.get()), 2u);
    EXPECT_TRUE(second == first);
  }
  EXPECT_EQ(ref_count(first.get()), 1u);
  EXPECT_EQ(counting::live(), 1);
}

TEST_F(GRefTest, MoveTransfersTheReferenceAndEmptiesTheSource) {
  auto first = GRef<TestCounted>::adopt(counting::make_owned());
  TestCounted* raw = first.get();
  GRef<TestCounted> second = std::move(first);
  EXPECT_FALSE(first);  // NOLINT: the moved-from state is what is tested
  EXPECT_EQ(second.get(), raw);
  EXPECT_EQ(ref_count(raw), 1u);

  GRef<TestCounted> third;
  third = std::move(second);
  EXPECT_FALSE(second);  // NOLINT
  EXPECT_EQ(ref_count(raw), 1u);
  EXPECT_EQ(counting::live(), 1);
}

TEST_F(GRefTest, ResetByAssignmentReleasesTheOldObject) {
  auto ref = GRef<TestCounted>::adopt(counting::make_owned());
  ref = GRef<TestCounted>::adopt(counting::make_owned());
  EXPECT_EQ(counting::live(), 1);
  ref = nullptr;
  EXPECT_EQ(counting::live(), 0);
  EXPECT_FALSE(ref);
}

TEST_F(GRefTest, SelfAssignmentKeepsTheObject) {
  auto ref = GRef<TestCounted>::adopt(counting::make_owned());
  auto& same = ref;
  ref = same;
  EXPECT_EQ(ref_count(ref.get()), 1u);
  EXPECT_EQ(counting::live(), 1);
}

TEST_F(GRefTest, ReleaseHandsTheReferenceBackUntouched) {
  auto ref = GRef<TestCounted>::adopt(counting::make_owned());
  TestCounted* raw = ref.release();
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref_count(raw), 1u);
  EXPECT_EQ(counting::live(), 1);
  (void)GRef<TestCounted>::adopt(raw);
}

TEST_F(GRefTest, NullIsNothingToRelease) {
  EXPECT_FALSE(GRef<TestCounted>::adopt(nullptr));
  EXPECT_FALSE(GRef<TestCounted>::retain(nullptr));
  GRef<TestCounted> empty;
  GRef<TestCounted> copy = empty;
  EXPECT_FALSE(copy);
}

// A GLib value whose end can be observed: a GBytes calls its free function
// when its last reference goes.
struct Freed {
  static void note(gpointer flag) { *static_cast<bool*>(flag) = true; }
};

TEST(GUniqueTest, FreesItsValueOnceThroughTheDeleterTable) {
  bool freed = false;
  static const char text[] = "bytes";
  {
    GUnique<GBytes> bytes(g_bytes_new_with_free_func(text, sizeof text, Freed::note, &freed));
    GUnique<GBytes> moved = std::move(bytes);
    EXPECT_FALSE(freed);
    EXPECT_EQ(bytes.get(), nullptr);  // NOLINT: the moved-from state is what is tested
  }
  EXPECT_TRUE(freed);
}

TEST(GUniqueTest, ResetFreesTheOldValue) {
  bool freed = false;
  static const char text[] = "bytes";
  GUnique<GBytes> bytes(g_bytes_new_with_free_func(text, sizeof text, Freed::note, &freed));
  bytes.reset();
  EXPECT_TRUE(freed);
}

TEST(GUniqueTest, MainLoopContextAndSourceGoThroughTheTable) {
  bool destroyed = false;
  {
    GUnique<GMainContext> context(g_main_context_new());
    GUnique<GMainLoop> loop(g_main_loop_new(context.get(), FALSE));
    GUnique<GSource> source(g_idle_source_new());
    g_source_set_callback(source.get(), [](gpointer) { return G_SOURCE_REMOVE; }, &destroyed, Freed::note);
    g_source_attach(source.get(), context.get());
    EXPECT_EQ(g_main_loop_get_context(loop.get()), context.get());
    // The context holds the attached source; destroying it removes it.
    g_source_destroy(source.get());
  }
  EXPECT_TRUE(destroyed);
}

TEST(GUniqueTest, WebKitUserScriptGoesThroughTheTable) {
  GUnique<WebKitUserScript> script(webkit_user_script_new("1", WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr));
  ASSERT_TRUE(script);
  // A second reference, released through the table, leaves the first valid.
  GUnique<WebKitUserScript> second(webkit_user_script_ref(script.get()));
  second.reset();
  EXPECT_TRUE(script);
}

TEST(GUniqueOutTest, TakesWhatAnOutParameterReturns) {
  GUniqueOut<GError> error;
  GUniqueOut<char> contents;
  EXPECT_FALSE(g_file_get_contents("/nonexistent/brisvelde", contents.out(), nullptr, error.out()));
  EXPECT_FALSE(contents);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->domain, G_FILE_ERROR);
}

}  // namespace
