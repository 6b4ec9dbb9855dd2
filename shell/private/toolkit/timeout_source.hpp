// A pending GLib timeout or idle call that cannot outlive its owner: removed
// when the owner goes first.
#pragma once

#include <glib.h>

#include <chrono>

namespace shell {

class TimeoutSource {
 public:
  TimeoutSource() = default;
  ~TimeoutSource() { cancel(); }
  TimeoutSource(const TimeoutSource&) = delete;
  TimeoutSource& operator=(const TimeoutSource&) = delete;

  void start(std::chrono::seconds delay, GSourceFunc callback, gpointer data) {
    cancel();
    m_id = g_timeout_add_seconds(static_cast<guint>(delay.count()), callback, data);
  }
  void start_when_idle(GSourceFunc callback, gpointer data) {
    cancel();
    m_id = g_idle_add(callback, data);
  }
  void cancel() noexcept {
    if (m_id != 0) g_source_remove(m_id);
    m_id = 0;
  }
  // For the callback, which ends the source itself by returning G_SOURCE_REMOVE.
  void fired() noexcept { m_id = 0; }
  [[nodiscard]] bool pending() const noexcept { return m_id != 0; }

 private:
  guint m_id = 0;
};

}  // namespace shell
