#include "token_launch_context.hpp"

#include "spelling.hpp"

namespace {

struct BrisveldeTokenContext {
  GAppLaunchContext parent;
  char* token;
};

struct BrisveldeTokenContextClass {
  GAppLaunchContextClass parent_class;
};

GObjectClass* parent_class = nullptr;

void finalize(GObject* object) {
  auto* self = reinterpret_cast<BrisveldeTokenContext*>(object);
  g_free(self->token);
  parent_class->finalize(object);
}

// GIO asks for it when it launches a program that announces start-up
// notification, and for every program it starts over D-Bus.
char* get_startup_notify_id(GAppLaunchContext* context, GAppInfo* /*info*/, GList* /*files*/) {
  return g_strdup(reinterpret_cast<BrisveldeTokenContext*>(context)->token);
}

void class_init(gpointer klass, gpointer /*data*/) {
  parent_class = G_OBJECT_CLASS(g_type_class_peek_parent(klass));
  G_OBJECT_CLASS(klass)->finalize = finalize;
  G_APP_LAUNCH_CONTEXT_CLASS(klass)->get_startup_notify_id = get_startup_notify_id;
}

void instance_init(GTypeInstance* instance, gpointer /*klass*/) {
  reinterpret_cast<BrisveldeTokenContext*>(instance)->token = nullptr;
}

GType token_context_type() {
  // Registered once, on first use; C++ makes the first use thread-safe.
  static const GType type = g_type_register_static_simple(
      G_TYPE_APP_LAUNCH_CONTEXT, "BrisveldeTokenContext", sizeof(BrisveldeTokenContextClass), class_init,
      sizeof(BrisveldeTokenContext), instance_init, static_cast<GTypeFlags>(0));
  return type;
}

}  // namespace

namespace shell {

GRef<GAppLaunchContext> token_launch_context(const std::string& token) {
  auto context = GRef<GAppLaunchContext>::adopt(
      G_APP_LAUNCH_CONTEXT(g_object_new(token_context_type(), nullptr)));
  for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
    if (token.empty()) {
      g_app_launch_context_unsetenv(context.get(), name);
    } else {
      g_app_launch_context_setenv(context.get(), name, token.c_str());
    }
  }
  if (!token.empty()) {
    reinterpret_cast<BrisveldeTokenContext*>(context.get())->token = g_strdup(token.c_str());
  }
  // The user's browser or mail client keeps its own word lists.
  if (word_lists_kept_in_memory()) g_app_launch_context_unsetenv(context.get(), WORD_LIST_FOLDER_VARIABLE);
  return context;
}

}  // namespace shell
