#include "core/ordered_worker.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace shell {
namespace {

struct Done {
  std::mutex mutex;
  std::condition_variable changed;
  bool ran = false;
};

struct Job {
  std::function<void()> work;
  std::shared_ptr<Done> done;
};

}  // namespace

struct OrderedWorker::Shared {
  std::mutex mutex;
  std::condition_variable queued;
  std::condition_variable room;
  std::deque<Job> jobs;
  std::size_t capacity = 0;
  std::size_t busy = 0;  // waiting and running
  bool stopping = false;
  bool started = false;
};

namespace {

void work_through(const std::shared_ptr<OrderedWorker::Shared>& shared) {
  while (true) {
    Job job;
    {
      std::unique_lock lock(shared->mutex);
      shared->queued.wait(lock, [&] { return shared->stopping || !shared->jobs.empty(); });
      if (shared->jobs.empty()) return;
      job = std::move(shared->jobs.front());
      shared->jobs.pop_front();
    }
    try {
      job.work();
    } catch (...) {
      // A job reports its own failures (the shell's hand-offs log theirs);
      // the core has no log, and the thread must live on for the next job.
    }
    {
      // Room for another job before the caller hears this one ran.
      const std::lock_guard lock(shared->mutex);
      --shared->busy;
    }
    shared->room.notify_one();
    {
      const std::lock_guard lock(job.done->mutex);
      job.done->ran = true;
    }
    job.done->changed.notify_all();
  }
}

}  // namespace

OrderedWorker::OrderedWorker(std::size_t capacity) : m_shared(std::make_shared<Shared>()) {
  m_shared->capacity = capacity;
}

OrderedWorker::~OrderedWorker() {
  {
    const std::lock_guard lock(m_shared->mutex);
    m_shared->stopping = true;
    // Jobs not started yet would run after their caller is long gone.
    m_shared->busy -= m_shared->jobs.size();
    m_shared->jobs.clear();
  }
  m_shared->queued.notify_all();
}

namespace {

// Queues `job` once there is room, waiting for it until `until`; answers
// what will tell that it ran, or nothing when it was refused.
std::shared_ptr<Done> enqueue(const std::shared_ptr<OrderedWorker::Shared>& shared, std::function<void()> job,
                              std::chrono::steady_clock::time_point until) {
  auto done = std::make_shared<Done>();
  {
    std::unique_lock lock(shared->mutex);
    if (!shared->room.wait_until(lock, until, [&] { return shared->busy < shared->capacity; })) return nullptr;
    if (!shared->started) {
      // Detached: it holds the shared state itself, and a job that hangs
      // must not keep the process from ending.
      std::thread(work_through, shared).detach();
      shared->started = true;
    }
    shared->jobs.push_back(Job{std::move(job), done});
    ++shared->busy;
  }
  shared->queued.notify_one();
  return done;
}

}  // namespace

bool OrderedWorker::run(std::function<void()> job, std::chrono::steady_clock::time_point until) noexcept {
  try {
    const auto done = enqueue(m_shared, std::move(job), until);
    if (!done) return false;
    std::unique_lock lock(done->mutex);
    return done->changed.wait_until(lock, until, [&] { return done->ran; });
  } catch (...) {
    // No memory or no thread: nothing ran, which the caller hears.
    return false;
  }
}

bool OrderedWorker::post(std::function<void()> job, std::chrono::steady_clock::time_point until) noexcept {
  try {
    return enqueue(m_shared, std::move(job), until) != nullptr;
  } catch (...) {
    return false;
  }
}

}  // namespace shell
