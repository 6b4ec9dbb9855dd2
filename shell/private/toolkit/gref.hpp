// Owning pointers for GLib objects.
//
// GRef<T> holds one strong reference to a GObject (copyable; each copy owns a
// reference). Whether a raw pointer's reference is taken over or added is
// said at the call site: GRef<T>::adopt() takes over a reference the caller
// owns (sinking a floating one), GRef<T>::retain() adds one.
//
// GUnique<T> is a move-only owner for non-GObject values of GLib and WebKit
// (strings, errors, bytes, sources, main loops, user scripts...), freed by
// the function the deleter table gives for T.
#pragma once

#include <glib-object.h>
#include <webkit/webkit.h>

#include <memory>
#include <utility>

namespace shell {

template <typename T>
class GRef {
 public:
  GRef() noexcept = default;
  GRef(std::nullptr_t) noexcept {}  // NOLINT: nullptr converts implicitly

  [[nodiscard]] static GRef adopt(T* p) noexcept {
    GRef r;
    // A floating reference is a reference nobody owns yet; taking it over
    // means sinking it, so the count stays as the caller expects.
    if (p && g_object_is_floating(p)) g_object_ref_sink(p);
    r.m_ptr = p;
    return r;
  }
  [[nodiscard]] static GRef retain(T* p) noexcept {
    GRef r;
    if (p) r.m_ptr = static_cast<T*>(g_object_ref(p));
    return r;
  }

  GRef(const GRef& o) noexcept : m_ptr(o.m_ptr ? static_cast<T*>(g_object_ref(o.m_ptr)) : nullptr) {}
  GRef(GRef&& o) noexcept : m_ptr(std::exchange(o.m_ptr, nullptr)) {}
  GRef& operator=(GRef o) noexcept {
    std::swap(m_ptr, o.m_ptr);
    return *this;
  }
  ~GRef() {
    if (m_ptr) g_object_unref(m_ptr);
  }

  [[nodiscard]] T* get() const noexcept { return m_ptr; }
  T* operator->() const noexcept { return m_ptr; }
  explicit operator bool() const noexcept { return m_ptr != nullptr; }
  // Hands the reference back to C code that takes ownership of it.
  [[nodiscard]] T* release() noexcept { return std::exchange(m_ptr, nullptr); }

  friend bool operator==(const GRef& a, const GRef& b) noexcept { return a.m_ptr == b.m_ptr; }

 private:
  T* m_ptr = nullptr;
};

// Deleters for GUnique, one per type.
template <typename T>
struct GDeleter;

#define BRISVELDE_G_DELETER(Type, free_fn)                     \
  template <>                                                   \
  struct GDeleter<Type> {                                       \
    void operator()(Type* p) const noexcept { free_fn(p); }     \
  };

BRISVELDE_G_DELETER(char, g_free)
BRISVELDE_G_DELETER(GError, g_error_free)
BRISVELDE_G_DELETER(GBytes, g_bytes_unref)
BRISVELDE_G_DELETER(GVariant, g_variant_unref)
BRISVELDE_G_DELETER(GMainLoop, g_main_loop_unref)
BRISVELDE_G_DELETER(GMainContext, g_main_context_unref)
BRISVELDE_G_DELETER(GUri, g_uri_unref)
BRISVELDE_G_DELETER(GKeyFile, g_key_file_unref)
BRISVELDE_G_DELETER(GSource, g_source_unref)
BRISVELDE_G_DELETER(WebKitUserScript, webkit_user_script_unref)
BRISVELDE_G_DELETER(WebKitMemoryPressureSettings, webkit_memory_pressure_settings_free)
#undef BRISVELDE_G_DELETER

template <typename T>
using GUnique = std::unique_ptr<T, GDeleter<T>>;

// For out-parameters such as `GError**`: `GUniqueOut<GError> error;` then
// pass `error.out()`.
template <typename T>
class GUniqueOut {
 public:
  T** out() noexcept { return &m_ptr; }
  [[nodiscard]] T* get() const noexcept { return m_ptr; }
  T* operator->() const noexcept { return m_ptr; }
  explicit operator bool() const noexcept { return m_ptr != nullptr; }
  ~GUniqueOut() {
    if (m_ptr) GDeleter<T>{}(m_ptr);
  }
  GUniqueOut() = default;
  GUniqueOut(const GUniqueOut&) = delete;
  GUniqueOut& operator=(const GUniqueOut&) = delete;

 private:
  T* m_ptr = nullptr;
};

}  // namespace shell
