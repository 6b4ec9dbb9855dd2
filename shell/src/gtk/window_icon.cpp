#include "window_icon.hpp"

#include "toolkit/gref.hpp"

namespace shell {
namespace {

void on_realize(GtkWidget* widget, gpointer user_data) {
  GdkTexture* texture = static_cast<GRef<GdkTexture>*>(user_data)->get();
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(widget));
  if (!GDK_IS_TOPLEVEL(surface)) return;
  GList list{texture, nullptr, nullptr};
  gdk_toplevel_set_icon_list(GDK_TOPLEVEL(surface), &list);
}

}  // namespace

void set_window_icon(GtkWindow* window, const IconImage& icon) {
  const auto expected = static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height) * 4;
  if (icon.width <= 0 || icon.height <= 0 || icon.rgba.size() != expected) return;
  // The pixels are compiled in and outlive every window: wrap, do not copy.
  GUnique<GBytes> bytes(g_bytes_new_static(icon.rgba.data(), icon.rgba.size()));
  auto texture = GRef<GdkTexture>::adopt(gdk_memory_texture_new(icon.width, icon.height, GDK_MEMORY_R8G8B8A8,
                                                                bytes.get(), static_cast<gsize>(icon.width) * 4));
  // After GTK's own realize, which sets the icon from the theme when it can.
  // The handler holds the texture for as long as it is connected.
  g_signal_connect_data(window, "realize", G_CALLBACK(on_realize), new GRef<GdkTexture>(std::move(texture)),
                        [](gpointer data, GClosure*) { delete static_cast<GRef<GdkTexture>*>(data); },
                        G_CONNECT_AFTER);
}

}  // namespace shell
