#include "context_thread.hpp"

#include <pthread.h>

#include <cstring>
#include <optional>

#include "shell/failure_report.hpp"

namespace brisvelde {
namespace {

struct ContextJob {
  shell::EmbeddedAssets assets;
  std::optional<shell::Result<AppContext>> result;
};

void* context_thread_main(void* arg) {
  auto& job = *static_cast<ContextJob*>(arg);
  pthread_setname_np(pthread_self(), "context");
  try {
    job.result = build_app_context(job.assets);
  } catch (const std::exception& e) {
    job.result = std::unexpected(shell::Error(e.what()));
  } catch (...) {
    job.result = std::unexpected(shell::Error("unknown error"));
  }
  // The failure is reported here, on the thread it happened on.
  if (!*job.result) shell::report_failure(job.result->error().message);
  return nullptr;
}

}  // namespace

shell::Result<AppContext> build_context_on_own_thread(shell::EmbeddedAssets assets) {
  // std::thread cannot choose its stack size; pthread attributes can.
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, CONTEXT_THREAD_STACK);
  ContextJob job{assets, std::nullopt};
  pthread_t thread;
  const int rc = pthread_create(&thread, &attr, context_thread_main, &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    std::string message = std::string("unable to create thread with 8MiB stack: ") + std::strerror(rc);
    shell::report_failure(message);
    return std::unexpected(std::move(message));
  }
  pthread_join(thread, nullptr);
  if (!*job.result) {
    shell::report_failure("building the app context failed during creation");
    return std::unexpected(job.result->error());
  }
  return std::move(**job.result);
}

}  // namespace brisvelde
