// The yardstick: the smallest GTK 4 window with a WebKitGTK 6.0 view that
// loads one address, with the app's rendering choices (without a GPU: GTK's
// cairo renderer, WebKit drawing on the CPU). Nothing else; the app is
// measured against it.
//
//   bare_view URL [CERT_PEM HOST]   (the certificate is trusted for HOST)
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <filesystem>
#include <system_error>

#include "toolkit/gref.hpp"

namespace {

bool has_gpu_render_node() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

struct Args {
  const char* url;
  const char* cert;
  const char* host;
};

void activate(GtkApplication* app, gpointer data) {
  const auto* args = static_cast<const Args*>(data);
  if (args->cert) {
    auto cert = shell::GRef<GTlsCertificate>::adopt(g_tls_certificate_new_from_file(args->cert, nullptr));
    if (cert) {
      webkit_network_session_allow_tls_certificate_for_host(webkit_network_session_get_default(), cert.get(),
                                                            args->host);
    }
  }
  GtkWidget* window = gtk_application_window_new(app);
  gtk_window_set_default_size(GTK_WINDOW(window), 1200, 860);
  GtkWidget* view = webkit_web_view_new();
  if (!has_gpu_render_node()) {
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  gtk_window_set_child(GTK_WINDOW(window), view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), args->url);
  gtk_window_present(GTK_WINDOW(window));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    g_printerr("usage: %s URL [CERT_PEM HOST]\n", argv[0]);
    return 2;
  }
  Args args{argv[1], argc == 4 ? argv[2] : nullptr, argc == 4 ? argv[3] : nullptr};
  if (!has_gpu_render_node()) g_setenv("GSK_RENDERER", "cairo", FALSE);
  auto app = shell::GRef<GtkApplication>::adopt(gtk_application_new(nullptr, G_APPLICATION_NON_UNIQUE));
  g_signal_connect(app.get(), "activate", G_CALLBACK(activate), &args);
  return g_application_run(G_APPLICATION(app.get()), 0, nullptr);
}
