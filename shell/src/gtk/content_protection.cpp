#include "content_protection.hpp"

namespace shell {

bool apply_content_protection(GtkWindow*) { return false; }

}  // namespace shell
