// One thread of its own that runs jobs one at a time, in the order given,
// while the caller waits for each only so long.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

namespace shell {

class OrderedWorker {
 public:
  // At most `capacity` jobs wait or run at once.
  explicit OrderedWorker(std::size_t capacity = 8);
  // Leaves a job that never ends to the thread, which outlives this object:
  // the process must be able to end while a job hangs.
  ~OrderedWorker();
  OrderedWorker(const OrderedWorker&) = delete;
  OrderedWorker& operator=(const OrderedWorker&) = delete;

  // Runs `job` on the worker's thread after every job given before it, and
  // waits until it has run or `until` has come, whichever is first. Answers
  // whether it ran in time. A job still waiting or running at `until` runs
  // on regardless; what it touches must outlive it (own it, don't borrow).
  // While the queue is full, waits for room until `until`; a job that found
  // none (or no thread) is refused and never runs. Exceptions from a job are
  // swallowed on the worker's thread.
  bool run(std::function<void()> job, std::chrono::steady_clock::time_point until) noexcept;

  // The same, without waiting for the job: answers whether it was queued.
  bool post(std::function<void()> job, std::chrono::steady_clock::time_point until) noexcept;

  struct Shared;

 private:
  std::shared_ptr<Shared> m_shared;
};

}  // namespace shell
