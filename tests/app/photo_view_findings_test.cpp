// The photo view's background checks: they wait while a job runs and then finish on their own.
#include "app/photo_view_findings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "delivery/delivery_folder.h"
#include "support/delivery_fixtures.h"
#include "support/temp_dir.h"
#include "window_fixture.h"

namespace {

// Runs the calling thread's event loop until done() holds, so signals queued from another thread
// can arrive meanwhile. The condition is tested before the time, so one that already holds
// succeeds whatever the limit.
bool wait_for(const std::function<bool()>& done, int limit_ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > limit_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

}  // namespace

TEST(PhotoViewFindings, WaitWhileAJobRunsAndFinishAfterIt) {
  ensure_application();  // the findings come to the window's thread through its event loop
  TempDir dir;
  const std::filesystem::path project = dir.path() / u8("現場");
  make_delivery_photo(project / u8("01_基礎") / "a.jpg", shaded(1));
  make_delivery_photo(project / u8("01_基礎") / "b.jpg", shaded(2));
  // Declared before the runner, whose callback refers to it, so it is destroyed after the runner.
  std::atomic<bool> job_running = true;
  FindingsRunner runner([&job_running] { return job_running.load(); });
  std::optional<DeliveryReport> report;
  QObject::connect(&runner, &FindingsRunner::finished, [&report](const DeliveryReport& r) { report = r; });

  DeliveryRequest request;
  request.project = project;
  request.dir = default_delivery_dir(project);
  runner.start(request);
  // Half a second without a report shows that the checks are held back, while running() already
  // counts the waiting request.
  EXPECT_FALSE(wait_for([&report] { return report.has_value(); }, 500));
  EXPECT_TRUE(runner.running());

  job_running = false;
  // Only the flag has changed and start() is not called again. The assertion also guards the reads
  // of the report below.
  ASSERT_TRUE(wait_for([&report] { return report.has_value(); }, 10000));
  EXPECT_FALSE(runner.running());
  EXPECT_EQ(report->kind, DeliveryReport::Kind::checked);
  EXPECT_FALSE(std::filesystem::exists(request.dir / "PHOTO"));  // checks only
}
