#pragma once
// The delivery's checks over the whole project for the photo view, on a thread of their own:
// only the checks, nothing is written. They wait while any job of the main window runs (a ledger
// run, a folder tool such as the renaming, the delivery) and stop when the view asks or goes.
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include <QObject>

#include "app/latest_request.h"
#include "delivery/delivery_job.h"

class FindingsRunner : public QObject {
  Q_OBJECT

 public:
  // `job_running` tells whether a job of the main window runs just now; asked on the checks' thread.
  explicit FindingsRunner(std::function<bool()> job_running, QObject* parent = nullptr);
  ~FindingsRunner() override;

  // Stops a run in hand and starts one for `request` (made check-only).
  void start(DeliveryRequest request);
  bool running() const { return running_; }
  // Photo files the runs have read so far.
  std::size_t files_read() const { return readings_->files_read(); }
  // What the runs read of each photo, kept; safe to use from any thread.
  std::shared_ptr<PhotoReadings> readings() const { return readings_; }

 signals:
  // On the window's thread, for the latest run only.
  void finished(const DeliveryReport& report);

 private:
  void stop();

  std::function<bool()> job_running_;
  std::shared_ptr<std::atomic<bool>> stop_;
  std::thread thread_;
  // Kept across runs, so a run after an edit reads only the photos that changed.
  std::shared_ptr<PhotoReadings> readings_ = std::make_shared<PhotoReadings>();
  LatestRequest latest_;
  bool running_ = false;
};
