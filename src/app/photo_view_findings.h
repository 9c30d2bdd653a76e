#pragma once
// The delivery's checks over the whole project for the photo view, on a worker of a pool: only
// the checks, nothing is written; one run at a time, and a run made stale before it starts is
// not run. They wait while any job of the main window runs (a ledger run, a folder tool such as
// the renaming, the delivery) and stop when the view asks or goes.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include <QObject>
#include <QThreadPool>

#include "app/latest_request.h"
#include "delivery/delivery_job.h"

class FindingsRunner : public QObject {
  Q_OBJECT

 public:
  // `job_running` tells whether a job of the main window runs just now; asked on the checks'
  // worker. The runs take a thread of `pool` (Qt's global one when none), which outlives the
  // runner.
  explicit FindingsRunner(std::function<bool()> job_running, QThreadPool* pool = nullptr,
                          QObject* parent = nullptr);
  ~FindingsRunner() override;

  // Stops a run in hand and starts one for `request` (made check-only).
  void start(DeliveryRequest request);
  // Stops a run in hand and waits until no run of this runner is left on the pool.
  void stop();
  bool running() const { return running_; }
  // Photo files the runs have read so far.
  std::size_t files_read() const { return readings_->files_read(); }
  // What the runs read of each photo, kept; safe to use from any thread.
  std::shared_ptr<PhotoReadings> readings() const { return readings_; }

 signals:
  // On the window's thread, for the latest run only.
  void finished(const DeliveryReport& report);

 private:
  // What the runs on the pool share with the runner.
  struct Runs {
    std::mutex mutex;
    std::condition_variable ended;
    int unfinished = 0;  // started on the pool and not yet returned; guarded by mutex
    std::mutex one_at_a_time;
  };

  std::function<bool()> job_running_;
  QThreadPool& pool_;
  std::shared_ptr<Runs> runs_ = std::make_shared<Runs>();
  std::shared_ptr<std::atomic<bool>> stop_;
  // Kept across runs, so a run after an edit reads only the photos that changed.
  std::shared_ptr<PhotoReadings> readings_ = std::make_shared<PhotoReadings>();
  LatestRequest latest_;
  bool running_ = false;
};
