/*
 * Callers put jobs in a locked queue and wake one thread, which takes them from the front and runs
 * them outside the lock, so run() need not wait for a job.
 */
#include "app/job_runner.h"

#include <utility>

JobRunner::JobRunner() : thread_([this] { work(); }) {}

JobRunner::~JobRunner() {
  {
    const std::lock_guard lock(mutex_);
    quitting_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void JobRunner::run(std::function<void()> job) {
  // Counted before it is queued, so busy() has no gap in which a waiting job goes unseen.
  ++unfinished_;
  {
    const std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void JobRunner::work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return quitting_ || !queue_.empty(); });
      if (quitting_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    job();
    --unfinished_;
  }
}
