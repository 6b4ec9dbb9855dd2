// What page requests could be granted, and what is granted: nothing.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shell/grants.hpp"

namespace brisvelde {

// One permission allows or denies commands of its area.
struct Permission {
  std::string identifier;
  std::vector<std::string> allow;  // command names within the area
  std::vector<std::string> deny;
};

struct PermissionArea {
  std::vector<std::string> default_set;  // identifiers of the area's "default" permissions
  std::vector<Permission> permissions;
};

// Area name -> its permissions. Reduced to the one area the request channel
// could ever be asked about: the link hand-off facility. The shell offers
// pages no commands of its own, so the areas of shell command groups (and
// the area that would only bundle their defaults) would name commands that
// do not exist. Nothing here is granted; no decision reads it.
using PermissionCatalogue = std::map<std::string, PermissionArea, std::less<>>;

using GrantTable = shell::GrantTable;

[[nodiscard]] PermissionCatalogue build_permission_catalogue();

// Empty in all four parts: no window, web view or origin is granted any
// command, so every page request is refused.
[[nodiscard]] GrantTable build_grant_table();

// The name a page uses to request `command` of the facility `area`.
[[nodiscard]] std::string facility_command_name(const std::string& area, const std::string& command);

}  // namespace brisvelde
