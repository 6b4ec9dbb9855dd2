#include "counting_object.hpp"

namespace {
int g_live = 0;
}  // namespace

struct _TestCounted {
  GInitiallyUnowned parent_instance;
};

// GObject's type macros are C: their casts are the old style.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
G_DEFINE_FINAL_TYPE(TestCounted, test_counted, G_TYPE_INITIALLY_UNOWNED)
#pragma GCC diagnostic pop

static void test_counted_finalize(GObject* object) {
  --g_live;
  G_OBJECT_CLASS(test_counted_parent_class)->finalize(object);
}

static void test_counted_class_init(TestCountedClass* klass) { G_OBJECT_CLASS(klass)->finalize = test_counted_finalize; }

static void test_counted_init(TestCounted*) { ++g_live; }

namespace counting {

int live() { return g_live; }

TestCounted* make_owned() {
  // GInitiallyUnowned starts floating; sinking it gives a plain owned reference.
  return TEST_COUNTED(g_object_ref_sink(g_object_new(TEST_TYPE_COUNTED, nullptr)));
}

TestCounted* make_floating() { return TEST_COUNTED(g_object_new(TEST_TYPE_COUNTED, nullptr)); }

}  // namespace counting
