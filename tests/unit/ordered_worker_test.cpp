// The hand-off's worker: jobs run one at a time, in the order given, while
// the caller waits for each only until its deadline.
#include "core/ordered_worker.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A gate a job can wait at until the test opens it.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  void release() {
    {
      const std::lock_guard lock(mutex);
      open = true;
    }
    changed.notify_all();
  }
  void pass() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return open; });
  }
};

// What jobs did, shared with them (they may outlive the call that gave them).
struct Log {
  std::mutex mutex;
  std::vector<std::string> entries;
  std::atomic<int> running{0};
  std::atomic<int> most_at_once{0};
  void enter(const std::string& name) {
    const int now = ++running;
    for (int seen = most_at_once; now > seen && !most_at_once.compare_exchange_weak(seen, now);) {
    }
    const std::lock_guard lock(mutex);
    entries.push_back(name);
  }
  void leave() { --running; }
  std::vector<std::string> copy() {
    const std::lock_guard lock(mutex);
    return entries;
  }
};

TEST(OrderedWorker, JobsRunOneAtATimeInOrderAndTheCallerWaitsOnlyUntilItsDeadline) {
  shell::OrderedWorker worker;
  auto log = std::make_shared<Log>();
  auto gate = std::make_shared<Gate>();

  const auto started = Clock::now();
  const bool first = worker.run(
      [log, gate] {
        log->enter("blijft hangen");
        gate->pass();
        log->leave();
      },
      Clock::now() + 200ms);
  const bool second = worker.run(
      [log] {
        log->enter("wacht erachter");
        log->leave();
      },
      Clock::now() + 100ms);
  const auto waited = Clock::now() - started;
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  EXPECT_GE(waited, 300ms);
  EXPECT_LT(waited, 3s);
  EXPECT_EQ(log->copy(), std::vector<std::string>{"blijft hangen"});

  gate->release();
  for (int i = 0; i < 20; ++i) {
    EXPECT_TRUE(worker.run(
        [log, i] {
          log->enter(std::to_string(i));
          log->leave();
        },
        Clock::now() + 10s));
  }
  std::vector<std::string> expected = {"blijft hangen", "wacht erachter"};
  for (int i = 0; i < 20; ++i) expected.push_back(std::to_string(i));
  EXPECT_EQ(log->copy(), expected);
  EXPECT_EQ(log->most_at_once, 1);
}

TEST(OrderedWorker, AFullQueueHoldsTheCallerOnlyUntilItsDeadlineAndTheRefusedJobNeverRuns) {
  shell::OrderedWorker worker(2);
  auto log = std::make_shared<Log>();
  auto gate = std::make_shared<Gate>();
  const auto job = [log, gate](std::string name) {
    return [log, gate, name] {
      log->enter(name);
      gate->pass();
      log->leave();
    };
  };
  EXPECT_FALSE(worker.run(job("een"), Clock::now() + 20ms));
  EXPECT_TRUE(worker.post(job("twee"), Clock::now() + 20ms));
  const auto started = Clock::now();
  EXPECT_FALSE(worker.post(job("drie"), Clock::now() + 200ms));
  const auto waited = Clock::now() - started;
  EXPECT_GE(waited, 200ms);
  EXPECT_LT(waited, 3s);

  gate->release();
  EXPECT_TRUE(worker.run(job("vier"), Clock::now() + 10s));
  EXPECT_EQ(log->copy(), (std::vector<std::string>{"een", "twee", "vier"}));
}

TEST(OrderedWorker, APostedJobIsNotWaitedForAndStillRunsInItsTurn) {
  shell::OrderedWorker worker;
  auto log = std::make_shared<Log>();
  auto gate = std::make_shared<Gate>();
  const auto started = Clock::now();
  EXPECT_TRUE(worker.post(
      [log, gate] {
        log->enter("eerst");
        gate->pass();
        log->leave();
      },
      Clock::now() + 10s));
  EXPECT_TRUE(worker.post(
      [log] {
        log->enter("daarna");
        log->leave();
      },
      Clock::now() + 10s));
  EXPECT_LT(Clock::now() - started, 1s) << "a posted job was waited for";
  gate->release();
  EXPECT_TRUE(worker.run(
      [log] {
        log->enter("laatst");
        log->leave();
      },
      Clock::now() + 10s));
  EXPECT_EQ(log->copy(), (std::vector<std::string>{"eerst", "daarna", "laatst"}));
  EXPECT_EQ(log->most_at_once, 1);
}

TEST(OrderedWorker, AJobThatThrowsCountsAsRunAndTheNextStillRuns) {
  shell::OrderedWorker worker;
  auto log = std::make_shared<Log>();
  EXPECT_TRUE(worker.run([] { throw std::runtime_error("mislukt"); }, Clock::now() + 10s));
  EXPECT_TRUE(worker.run(
      [log] {
        log->enter("daarna");
        log->leave();
      },
      Clock::now() + 10s));
  EXPECT_EQ(log->copy(), std::vector<std::string>{"daarna"});
}

TEST(OrderedWorker, GoingAwayWhileAJobHangsNeitherBlocksNorRunsWhatWaited) {
  auto log = std::make_shared<Log>();
  auto gate = std::make_shared<Gate>();
  const auto started = Clock::now();
  {
    shell::OrderedWorker worker;
    EXPECT_FALSE(worker.run(
        [log, gate] {
          log->enter("hangt");
          gate->pass();
          log->leave();
        },
        Clock::now() + 20ms));
    EXPECT_FALSE(worker.run(
        [log] {
          log->enter("wachtte");
          log->leave();
        },
        Clock::now() + 20ms));
  }
  EXPECT_LT(Clock::now() - started, 1s);
  gate->release();
  for (int i = 0; i < 50 && log->running > 0; ++i) std::this_thread::sleep_for(10ms);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(log->copy(), std::vector<std::string>{"hangt"});
}

}  // namespace
