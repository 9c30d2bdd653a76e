#pragma once
// The main window's jobs on one long-lived worker thread, one at a time in the order given.
// The thread is joined when the runner goes: a job still running is waited for, one not yet
// begun is dropped.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class JobRunner {
 public:
  JobRunner();
  ~JobRunner();
  JobRunner(const JobRunner&) = delete;
  JobRunner& operator=(const JobRunner&) = delete;

  // Queues `job` for the worker; callable from any thread.
  void run(std::function<void()> job);
  // Whether a job is queued or running; the program must not unwind under one.
  bool busy() const { return unfinished_ > 0; }

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;  // guarded by mutex_
  bool quitting_ = false;                    // guarded by mutex_
  std::atomic<int> unfinished_ = 0;          // queued or running
  std::thread thread_;                       // last: starts once the rest is made
};
