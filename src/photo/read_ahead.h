#pragma once
// The photos of a run read (or prepared) ahead on a bounded number of workers (the caller sizes
// them from the memory budget; by default one per core) while the run takes the results
// strictly in list order, so its status lines and findings still come photo by photo. A read
// that failed throws when its turn comes. At most `window` results wait (by default two per
// worker), so memory stays flat however many photos there are.
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core_count.h"

template <class Result>
class ReadAhead {
 public:
  using Read = std::function<Result(std::size_t index)>;
  // Makes a worker's own read, for state a worker must not share (a font face).
  using ReadForWorker = std::function<Read()>;

  // `count` photos, the one at an index read by `read`; `workers` 0 means one per core, `window`
  // 0 two results per worker.
  ReadAhead(std::size_t count, Read read, unsigned workers = 0, std::size_t window = 0)
      : ReadAhead(count, ReadForWorker([read = std::move(read)] { return read; }), workers, window) {}
  // The same with each worker's read made by `read_for_worker` on that worker's thread.
  ReadAhead(std::size_t count, ReadForWorker read_for_worker, unsigned workers = 0, std::size_t window = 0)
      : count_(count), read_for_worker_(std::move(read_for_worker)) {
    if (workers == 0) workers = core_count();
    workers = static_cast<unsigned>(std::min<std::size_t>(workers, std::max<std::size_t>(1, count)));
    window_ = window == 0 ? 2 * std::size_t{workers} : std::max<std::size_t>(window, workers);
    for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
  }
  // Drops what was read but not taken; waits for the reads under way.
  ~ReadAhead() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : workers_) t.join();
  }
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The result at `index`; indexes are taken in increasing order, each once. Throws the
  // failure of that read.
  Result take(std::size_t index) {
    Done done;
    {
      std::unique_lock lock(mutex_);
      next_to_take_ = index;
      changed_.notify_all();
      changed_.wait(lock, [&] { return ready_.count(index) > 0; });
      auto it = ready_.find(index);
      done = std::move(it->second);
      ready_.erase(it);
      next_to_take_ = index + 1;
    }
    changed_.notify_all();
    if (done.failure) std::rethrow_exception(done.failure);
    return std::move(*done.result);
  }

 private:
  struct Done {
    std::optional<Result> result;
    std::exception_ptr failure;
  };

  void work() {
    const Read read = read_for_worker_();
    for (;;) {
      std::size_t index;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] {
          return stopping_ || next_to_start_ >= count_ || next_to_start_ < next_to_take_ + window_;
        });
        if (stopping_ || next_to_start_ >= count_) return;
        index = next_to_start_++;
      }
      Done done;
      try {
        done.result = read(index);
      } catch (...) {
        done.failure = std::current_exception();
      }
      {
        std::lock_guard lock(mutex_);
        ready_.emplace(index, std::move(done));
      }
      changed_.notify_all();
    }
  }

  std::size_t count_;
  ReadForWorker read_for_worker_;
  std::size_t window_ = 2;  // reads ahead of the one the run waits for

  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t next_to_start_ = 0;
  std::size_t next_to_take_ = 0;
  bool stopping_ = false;
  std::map<std::size_t, Done> ready_;
  std::vector<std::thread> workers_;
};
