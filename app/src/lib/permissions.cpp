#include "permissions.hpp"

#include "link_handoff.hpp"
#include "shell/request_channel.hpp"

namespace brisvelde {

PermissionCatalogue build_permission_catalogue() {
  const shell::Facility facility = link_handoff_facility();
  PermissionArea area;
  for (const std::string& command : facility.commands) {
    area.permissions.push_back({.identifier = "allow-" + command, .allow = {command}, .deny = {}});
    area.permissions.push_back({.identifier = "deny-" + command, .allow = {}, .deny = {command}});
    area.default_set.push_back("allow-" + command);
  }
  PermissionCatalogue catalogue;
  catalogue.emplace(facility.name, std::move(area));
  return catalogue;
}

GrantTable build_grant_table() { return GrantTable{}; }

std::string facility_command_name(const std::string& area, const std::string& command) {
  return std::string(shell::FACILITY_COMMAND_PREFIX) + area + "|" + command;
}

}  // namespace brisvelde
