#include "app/photo_view_findings.h"

#include <chrono>
#include <utility>

namespace {

// A host that shows nothing; between photos it waits out a ledger job and reads the stop.
class QuietHost final : public ToolHost {
 public:
  QuietHost(std::shared_ptr<std::atomic<bool>> stop, std::function<bool()> job_running)
      : stop_(std::move(stop)), job_running_(std::move(job_running)) {}

  void status(const std::string&) override {}
  void progress(std::size_t, std::size_t) override {
    while (job_running_() && !*stop_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  bool ask_yes_no(const std::string&, const std::string&) override { return false; }
  void show_info(const std::string&, const std::string&) override {}
  void show_error(const std::string&, const std::string&) override {}
  bool interrupted() override { return *stop_; }
  void show_in_file_manager(const std::filesystem::path&) override {}
  std::optional<std::filesystem::path> choose_zip_file(const std::string&, const std::vector<FileFilter>&) override {
    return std::nullopt;
  }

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
  stop_ = std::make_shared<std::atomic<bool>>(false);
  const int generation = ++generation_;
  running_ = true;
  thread_ = std::thread([this, request = std::move(request), stop = stop_, running = job_running_, generation] {
    QuietHost host(stop, running);
    DeliveryReport report = deliver_photos(request, host);
    if (*stop) return;
    // stop() joins this thread before the runner goes, so `this` is alive here.
    QMetaObject::invokeMethod(
        this,
        [this, generation, report = std::move(report)] {
          if (generation != generation_) return;
          running_ = false;
          emit finished(report);
        },
        Qt::QueuedConnection);
  });
}
