// A signal handler that cannot outlive what it points to: the connection
// holds the object it is connected on and disconnects the handler when it
// goes, so a handler whose data is about to be freed is never called again.
#pragma once

#include <glib-object.h>

#include <utility>

#include "toolkit/gref.hpp"

namespace shell {

class SignalConnection {
 public:
  SignalConnection() noexcept = default;
  SignalConnection(GRef<GObject> instance, gulong id) noexcept : m_instance(std::move(instance)), m_id(id) {}
  SignalConnection(SignalConnection&& other) noexcept
      : m_instance(std::move(other.m_instance)), m_id(std::exchange(other.m_id, 0)) {}
  SignalConnection& operator=(SignalConnection&& other) noexcept {
    disconnect();
    m_instance = std::move(other.m_instance);
    m_id = std::exchange(other.m_id, 0);
    return *this;
  }
  SignalConnection(const SignalConnection&) = delete;
  SignalConnection& operator=(const SignalConnection&) = delete;
  ~SignalConnection() { disconnect(); }

  void disconnect() noexcept {
    if (m_instance && m_id != 0 && g_signal_handler_is_connected(m_instance.get(), m_id)) {
      g_signal_handler_disconnect(m_instance.get(), m_id);
    }
    m_id = 0;
    m_instance = nullptr;
  }

 private:
  GRef<GObject> m_instance;
  gulong m_id = 0;
};

// Connects `handler` to `signal` of `instance` with `data`, and holds the
// connection.
template <typename Instance, typename Handler>
[[nodiscard]] SignalConnection connect_signal(Instance* instance, const char* signal, Handler handler, gpointer data,
                                              GConnectFlags flags = G_CONNECT_DEFAULT) {
  const gulong id = g_signal_connect_data(instance, signal, G_CALLBACK(handler), data, nullptr, flags);
  return SignalConnection(GRef<GObject>::retain(G_OBJECT(instance)), id);
}

}  // namespace shell
