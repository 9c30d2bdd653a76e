#include "app/photo_view_findings.h"

#include <chrono>
#include <thread>
#include <utility>

namespace {

// A host that shows nothing; between photos it waits out a job of the main window and reads the stop.
class QuietHost final : public Host {
 public:
  QuietHost(std::shared_ptr<std::atomic<bool>> stop, std::function<bool()> job_running)
      : stop_(std::move(stop)), job_running_(std::move(job_running)) {}

  void status(const std::string&) override {}
  // The stop flag is part of the condition because stop() joins the worker, which would otherwise
  // sleep here until the ledger job ended.
  void progress(std::size_t, std::size_t) override {
    while (job_running_() && !*stop_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  bool stop_requested() override { return *stop_; }

 private:
  std::shared_ptr<std::atomic<bool>> stop_;
  std::function<bool()> job_running_;
};

}  // namespace

FindingsRunner::FindingsRunner(std::function<bool()> job_running, QThreadPool* pool, QObject* parent)
    : QObject(parent), job_running_(std::move(job_running)), pool_(pool ? *pool : *QThreadPool::globalInstance()) {}

FindingsRunner::~FindingsRunner() { stop(); }

void FindingsRunner::stop() {
  if (stop_) *stop_ = true;
  std::unique_lock lock(runs_->mutex);
  runs_->ended.wait(lock, [this] { return runs_->unfinished == 0; });
  running_ = false;
}

void FindingsRunner::start(DeliveryRequest request) {
  if (stop_) *stop_ = true;  // the run in hand ends at its next photo
  request.check_only = true;
  request.readings = readings_;
  stop_ = std::make_shared<std::atomic<bool>>(false);
  const int ticket = latest_.next();
  running_ = true;
  {
    const std::lock_guard lock(runs_->mutex);
    ++runs_->unfinished;
  }
  pool_.start([this, request = std::move(request), stop = stop_, running = job_running_, runs = runs_, ticket] {
    if (!*stop) {
      // An earlier run still stopping is waited for, so two runs never read the photos at once.
      const std::lock_guard one(runs->one_at_a_time);
      QuietHost host(stop, running);
      DeliveryReport report = *stop ? DeliveryReport{} : deliver_photos(request, host);
      // stop() waits for this run before the runner goes, so `this` is alive here.
      if (!*stop)
        QMetaObject::invokeMethod(
            this,
            [this, ticket, report = std::move(report)] {
              if (!latest_.is_latest(ticket)) return;
              running_ = false;
              emit finished(report);
            },
            Qt::QueuedConnection);
    }
    const std::lock_guard lock(runs->mutex);
    --runs->unfinished;
    runs->ended.notify_all();
  });
}
