// A GObject type for testing the owning pointers: it counts its live
// instances, and can be made with a floating reference like a widget.
#pragma once

#include <glib-object.h>

G_BEGIN_DECLS
#define TEST_TYPE_COUNTED (test_counted_get_type())
G_DECLARE_FINAL_TYPE(TestCounted, test_counted, TEST, COUNTED, GInitiallyUnowned)
G_END_DECLS

namespace counting {

// Instances made and not yet finalized.
int live();

// A new instance with one strong reference, owned by the caller.
TestCounted* make_owned();
// A new instance whose only reference is floating, as a new widget's is.
TestCounted* make_floating();

}  // namespace counting
