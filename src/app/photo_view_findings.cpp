#include "app/photo_view_findings.h"

#include <chrono>
#include <utility>

namespace {

// A host that shows nothing; between photos it waits out a job of the main window and reads the stop.
class QuietHost final : public Host {
 public:
  QuietHost(std::shared_ptr<std::atomic<bool>> stop, std::function<bool()> job_running)
      : stop_(std::move(stop)), job_running_(std::move(job_running)) {}

  void status(const std::string&) override {}
  void progress(std::size_t, std::size_t) override {
    while (job_running_() && !*stop_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  bool stop_requested() override { return *stop_; }

 private:
  std::shared_ptr<std::atomic<bool>> stop_;
  std::function<bool()> job_running_;
};

}  // namespace

FindingsRunner::FindingsRunner(std::function<bool()> job_running, QObject* parent)
    : QObject(parent), job_running_(std::move(job_running)) {}

FindingsRunner::~FindingsRunner() { stop(); }

void FindingsRunner::stop() {
  if (stop_) *stop_ = true;
  if (thread_.joinable()) thread_.join();
  running_ = false;
}

void FindingsRunner::start(DeliveryRequest request) {
  stop();
  request.check_only = true;
  request.readings = readings_;
  stop_ = std::make_shared<std::atomic<bool>>(false);
  const int generation = latest_.next();
  running_ = true;
  thread_ = std::thread([this, request = std::move(request), stop = stop_, running = job_running_, generation] {
    QuietHost host(stop, running);
    DeliveryReport report = deliver_photos(request, host);
    if (*stop) return;
    // stop() joins this thread before the runner goes, so `this` is alive here.
    QMetaObject::invokeMethod(
        this,
        [this, generation, report = std::move(report)] {
          if (!latest_.is_latest(generation)) return;
          running_ = false;
          emit finished(report);
        },
        Qt::QueuedConnection);
  });
}
