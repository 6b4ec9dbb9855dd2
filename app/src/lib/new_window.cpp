#include "new_window.hpp"

#include "address_policy.hpp"
#include "external_handoff.hpp"
#include "main_window.hpp"
#include "shell/window.hpp"

namespace brisvelde {

shell::NewWindowResponse NewWindowHandler::operator()(const shell::NewWindowRequest& request) const {
  const url::Url& target = request.url;
  if (is_allowed_url(target)) {
    if (auto window = shell::find_window(app, MAIN_WINDOW_LABEL)) {
      if (auto view = window->web_view()) (void)shell::navigate(*view, target);
    }
  } else if (request.user_initiated) {
    hand_off(target);
  }
  return shell::NewWindowResponse::refuse;
}

}  // namespace brisvelde
