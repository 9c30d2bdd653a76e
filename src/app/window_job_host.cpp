#include "app/window_job_host.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include <QThread>

WindowJobHost::WindowJobHost(QObject* window, std::shared_ptr<JobHost> window_side)
    : window_(window), side_(std::move(window_side)) {}

// On the window's own thread the call runs at once (a blocking queued call there would wait
// for itself).
template <class F>
auto WindowJobHost::waiting(F f) {
  using R = std::invoke_result_t<F>;
  QObject* window = window_;
  if (!window) throw std::runtime_error("ウィンドウが閉じられました");
  const auto type = QThread::currentThread() == window->thread() ? Qt::DirectConnection
                                                                 : Qt::BlockingQueuedConnection;
  std::exception_ptr failure;
  if constexpr (std::is_void_v<R>) {
    QMetaObject::invokeMethod(
        window, [&] {
          try {
            f();
          } catch (...) {
            failure = std::current_exception();
          }
        },
        type);
    if (failure) std::rethrow_exception(failure);
  } else {
    std::optional<R> result;
    QMetaObject::invokeMethod(
        window, [&] {
          try {
            result = f();
          } catch (...) {
            failure = std::current_exception();
          }
        },
        type);
    if (failure) std::rethrow_exception(failure);
    if (!result) throw std::runtime_error("ウィンドウが閉じられました");
    return std::move(*result);
  }
}

template <class F>
void WindowJobHost::queued(F f) {
  if (QObject* window = window_) QMetaObject::invokeMethod(window, std::move(f), Qt::QueuedConnection);
}

RunSetup WindowJobHost::run_started(RunKind kind) {
  return waiting([this, kind] { return side_->run_started(kind); });
}

void WindowJobHost::settings_captured(const EntrySnapshot& entries, bool shoot_date) {
  waiting([this, &entries, shoot_date] { side_->settings_captured(entries, shoot_date); });
}

void WindowJobHost::work_type_chosen(const std::string& kousyu_mei) {
  queued([side = side_, kousyu_mei] { side->work_type_chosen(kousyu_mei); });
}

void WindowJobHost::pages_counted(const PageCount& count) {
  queued([side = side_, count] { side->pages_counted(count); });
}

void WindowJobHost::photo_placed(std::size_t number, std::size_t total, const std::string& status_line) {
  queued([side = side_, number, total, status_line] { side->photo_placed(number, total, status_line); });
}

void WindowJobHost::failure_traced(const std::string& trace) {
  queued([side = side_, trace] { side->failure_traced(trace); });
}

void WindowJobHost::finished() {
  finished_ = true;
  side_->finished();
}

bool WindowJobHost::shoot_date_shown() {
  return waiting([this] { return side_->shoot_date_shown(); });
}

bool WindowJobHost::stop_requested() { return side_->stop_requested(); }

bool WindowJobHost::open_ledger(const std::filesystem::path& pdf) {
  return waiting([this, &pdf] { return side_->open_ledger(pdf); });
}

void WindowJobHost::status(const std::string& text) {
  queued([side = side_, text] { side->status(text); });
}

void WindowJobHost::progress(std::size_t done, std::size_t total) {
  queued([side = side_, done, total] { side->progress(done, total); });
}

bool WindowJobHost::ask_yes_no(const std::string& title, const std::string& text) {
  return waiting([this, &title, &text] { return side_->ask_yes_no(title, text); });
}

void WindowJobHost::show_info(const std::string& title, const std::string& text) {
  waiting([this, &title, &text] { side_->show_info(title, text); });
}

void WindowJobHost::show_error(const std::string& title, const std::string& text) {
  waiting([this, &title, &text] { side_->show_error(title, text); });
}
