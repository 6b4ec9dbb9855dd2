// Start-up marks for the benchmark, from outside the program: a library the
// benchmark preloads (LD_PRELOAD) into the app and the bare view alike, so
// that neither carries any code for it. It stands in front of the few GTK
// and WebKit calls both programs make themselves and listens to the
// toolkit's and WebKit's own signals, and writes one line per step,
// "<step> <CLOCK_MONOTONIC seconds>", to the file BRISVELDE_BENCH_MARKS
// names (the clock the benchmark's own times are on).
//
// Steps: linked (every library loaded and relocated), gtk-ready, run (the
// event loop asked for), startup, activated, view-created, window-mapped,
// load-started, committed, first-frame (the window's first frame drawn
// after the commit), finished.
#include <dlfcn.h>
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <set>
#include <string>

namespace {

std::FILE* marks_file() {
  static std::FILE* file = [] {
    const char* path = std::getenv("BRISVELDE_BENCH_MARKS");
    return path ? std::fopen(path, "a") : nullptr;
  }();
  return file;
}

// Each step once: the first time it happens.
void mark(const char* step) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  static std::mutex lock;
  static std::set<std::string> seen;
  const std::lock_guard<std::mutex> held(lock);
  if (!seen.insert(step).second) return;
  if (std::FILE* file = marks_file()) {
    std::fprintf(file, "%s %ld.%09ld\n", step, static_cast<long>(now.tv_sec), now.tv_nsec);
    std::fflush(file);
  }
}

template <typename F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The web and network processes are the engine's: they start without the
// library, so that it is in the measured tree once, in the program itself.
__attribute__((constructor)) void on_linked() {
  marks_file();
  unsetenv("LD_PRELOAD");
  unsetenv("BRISVELDE_BENCH_MARKS");
  mark("linked");
}

void after_paint(GdkFrameClock*, gpointer) { mark("first-frame"); }

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event == WEBKIT_LOAD_STARTED) mark("provisional-start");
  if (event == WEBKIT_LOAD_COMMITTED) {
    mark("committed");
    // The view is in a window by now, which is realized, so it has a clock.
    if (GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(view))) {
      g_signal_connect(clock, "after-paint", G_CALLBACK(after_paint), nullptr);
    }
  }
  if (event == WEBKIT_LOAD_FINISHED) mark("finished");
}

gboolean on_map(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
  if (GTK_IS_WINDOW(g_value_get_object(&values[0]))) mark("window-mapped");
  return TRUE;
}

gboolean on_startup(GSignalInvocationHint*, guint, const GValue*, gpointer) {
  mark("startup");
  return TRUE;
}

gboolean on_activate(GSignalInvocationHint*, guint, const GValue*, gpointer) {
  mark("gtk-ready");
  mark("activated");
  return TRUE;
}

// GTK's types exist once the toolkit is up: from then on, watch windows map.
void watch_windows() {
  static bool done = false;
  if (done) return;
  done = true;
  // A class's signals exist once the class does.
  g_type_class_ref(GTK_TYPE_WINDOW);
  g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, on_map, nullptr, nullptr);
}

void (*original_constructed)(GObject*) = nullptr;

void view_constructed(GObject* object) {
  original_constructed(object);
  mark("view-created");
}

}  // namespace

extern "C" {

gboolean gtk_init_check() {
  static auto real = next<gboolean (*)()>("gtk_init_check");
  const gboolean ok = real();
  if (ok) {
    mark("gtk-ready");
    watch_windows();
  }
  return ok;
}

GtkApplication* gtk_application_new(const char* id, GApplicationFlags flags) {
  static auto real = next<GtkApplication* (*)(const char*, GApplicationFlags)>("gtk_application_new");
  GtkApplication* app = real(id, flags);
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    g_signal_add_emission_hook(g_signal_lookup("startup", G_TYPE_APPLICATION), 0, on_startup, nullptr, nullptr);
    g_signal_add_emission_hook(g_signal_lookup("activate", G_TYPE_APPLICATION), 0, on_activate, nullptr, nullptr);
  }
  return app;
}

int g_application_run(GApplication* application, int argc, char** argv) {
  static auto real = next<int (*)(GApplication*, int, char**)>("g_application_run");
  mark("run");
  return real(application, argc, argv);
}

// The first time anyone asks for the web view's type its class is made
// here, and its "constructed" wrapped: the step is the end of the first
// view's construction, however the program builds it.
GType webkit_web_view_get_type() {
  static auto real = next<GType (*)()>("webkit_web_view_get_type");
  const GType type = real();
  static bool wrapping = false;
  if (!original_constructed && !wrapping) {
    wrapping = true;
    auto* klass = G_OBJECT_CLASS(g_type_class_ref(type));
    original_constructed = klass->constructed;
    klass->constructed = view_constructed;
  }
  return type;
}

GtkWidget* webkit_web_view_new() {
  static auto real = next<GtkWidget* (*)()>("webkit_web_view_new");
  GtkWidget* view = real();
  mark("view-created");
  return view;
}

void webkit_web_view_load_uri(WebKitWebView* view, const gchar* uri) {
  static auto real = next<void (*)(WebKitWebView*, const gchar*)>("webkit_web_view_load_uri");
  static bool watched = false;
  if (!watched) {
    watched = true;
    watch_windows();
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
    mark("load-started");
  }
  real(view, uri);
}

}  // extern "C"
