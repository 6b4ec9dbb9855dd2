#include "toolkit/hand_off.hpp"

#include <fcntl.h>
#include <gio/gdesktopappinfo.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "core/ordered_worker.hpp"
#include "shell/log.hpp"
#include "toolkit/guard.hpp"
#include "url/url.hpp"
#include "toolkit/gref.hpp"
#include "token_launch_context.hpp"

namespace shell {
namespace {

// Looking up the handler and starting it run on a thread of their own, so
// that the window never waits for a process to start, and waits for a
// look-up only so long even when a desktop entry sits on a slow file system.
// One thread, so hand-offs start one at a time, in order. A flood of
// hand-offs (a page's burst of clicks) fills the queue; then each waits for
// room, as long as its bound allows.
OrderedWorker& launch_worker() {
  static OrderedWorker worker(32);
  return worker;
}

// An activation token for starting `handler`, from the display's launch
// context: on Wayland an xdg-activation token for the surface that has the
// keyboard, on X11 a startup-notification id with the user's last event
// time. Empty without a display.
std::string activation_token(GdkDisplay* display, GAppInfo* handler) {
  if (!display) return {};
  auto context = GRef<GAppLaunchContext>::adopt(G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(display)));
  // No file list: the X11 context would ask for the files' display names,
  // which for a web address may mean a request over the network.
  GUnique<char> token(g_app_launch_context_get_startup_notify_id(context.get(), handler, nullptr));
  return token ? std::string(token.get()) : std::string();
}

class NullDevice {
 public:
  explicit NullDevice(int flags) noexcept : m_fd(open("/dev/null", flags | O_CLOEXEC)) {}
  ~NullDevice() {
    if (m_fd >= 0) close(m_fd);
  }
  NullDevice(const NullDevice&) = delete;
  NullDevice& operator=(const NullDevice&) = delete;
  [[nodiscard]] int fd() const noexcept { return m_fd; }

 private:
  int m_fd;
};

// Runs in the handler's process before it starts (only what is safe after
// fork): it begins with the signals of a fresh process, whatever this one
// blocks or ignores, and leads a process group of its own, so a signal for
// the app's group (a terminal's Control-C) does not reach the user's browser.
void fresh_process(gpointer /*unused*/) noexcept {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  for (int signal = 1; signal < NSIG; ++signal) (void)sigaction(signal, &plain, nullptr);
  (void)setpgid(0, 0);
}

// Starts `handler` with `uri`, its standard streams on the null device and
// the app's environment plus the activation token. GLib forks twice: the
// handler is no child of the app and never waited for; only its start is.
bool launch(GAppInfo* handler, GAppLaunchContext* context, const std::string& uri) {
  GList uris{const_cast<char*>(uri.c_str()), nullptr, nullptr};
  if (!G_IS_DESKTOP_APP_INFO(handler)) return g_app_info_launch_uris(handler, &uris, context, nullptr);
  const NullDevice input(O_RDONLY);
  const NullDevice output(O_WRONLY);
  if (input.fd() < 0 || output.fd() < 0) return false;
  return g_desktop_app_info_launch_uris_as_manager_with_fds(G_DESKTOP_APP_INFO(handler), &uris, context,
                                                            G_SPAWN_SEARCH_PATH, fresh_process, nullptr, nullptr,
                                                            nullptr, input.fd(), output.fd(), output.fd(), nullptr);
}

}  // namespace

void hand_off(GdkDisplay* display, const url::Url& address, std::chrono::milliseconds bound) noexcept {
  guarded("hand-off", [&] {
    const auto until = std::chrono::steady_clock::now() + bound;
    // One argument, as the parser wrote it: it starts with its scheme, so a
    // handler can never take it for an option or a file.
    auto text = std::make_shared<const std::string>(url::href(address));
    // The log names the scheme and host only: never what the user visited.
    auto where = std::make_shared<const std::string>(address_for_log(address));
    auto scheme = std::make_shared<const std::string>(address.scheme);

    // GIO reads the desktop database on the first look-up and then keeps
    // it, watched for changes: later hand-offs read nothing.
    auto found = std::make_shared<GRef<GAppInfo>>();
    const bool looked_up = launch_worker().run(
        [found, scheme] { *found = GRef<GAppInfo>::adopt(g_app_info_get_default_for_uri_scheme(scheme->c_str())); },
        until);
    if (!looked_up) {
      log_notice("hand-off of " + *where + " failed: no program for it was found in time");
      return;
    }
    if (!*found) {
      log_notice("hand-off of " + *where + " failed: no program is set to open " + *scheme + " addresses");
      return;
    }
    GRef<GAppInfo> handler = *found;

    // The display's launch context belongs to the main thread: the token is
    // asked for here. The start runs on the worker with it, and nobody
    // waits for it.
    GRef<GAppLaunchContext> context = token_launch_context(activation_token(display, handler.get()));
    const bool queued = launch_worker().post(
        [handler, context, text, where] {
          guarded("hand-off start", [&] {
            if (!launch(handler.get(), context.get(), *text)) {
              const char* id = g_app_info_get_id(handler.get());
              log_notice("hand-off of " + *where + " failed: " + (id ? id : "its program") + " did not start");
            }
          });
        },
        until);
    if (!queued) log_notice("hand-off of " + *where + " dropped: too many hand-offs were waiting");
  });
}

}  // namespace shell
