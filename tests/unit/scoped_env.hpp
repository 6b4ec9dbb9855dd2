// Sets environment variables for one test and puts them back afterwards.
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace unit {

class ScopedEnv {
 public:
  ScopedEnv() = default;
  // A copy would restore the same variables a second time, possibly over newer values.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    for (const auto& [name, value] : m_saved) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

  // Nothing unsets the variable.
  void set(const std::string& name, const std::optional<std::string>& value) {
    // Only the first call saves, so setting HOME three times still restores the original. The old
    // value is copied before setenv can invalidate the pointer.
    if (!m_saved.contains(name)) {
      const char* old = std::getenv(name.c_str());
      m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }

 private:
  // No value means the variable was unset, which differs from set but empty.
  std::map<std::string, std::optional<std::string>> m_saved;
};

}  // namespace unit
