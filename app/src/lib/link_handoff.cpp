#include "link_handoff.hpp"

#include "page_scripts.hpp"

namespace brisvelde {

shell::Facility link_handoff_facility() {
  return shell::Facility{
      .name = "link-handoff",
      .page_script = LINK_HANDOFF_SCRIPT,
      .commands = {"open"},
  };
}

}  // namespace brisvelde
