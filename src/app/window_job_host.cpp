#include "app/window_job_host.h"

#include <optional>
#include <stdexcept>
#include <type_traits>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

#include "app/app_paths.h"
#include "app/main_window.h"
#include "app/platform.h"

namespace {

QString q(const std::string& utf8) { return QString::fromStdString(utf8); }
std::string s(const QString& text) { return text.toStdString(); }

}  // namespace

WindowJobHost::WindowJobHost(MainWindow* window) : window_(window) {}

namespace {

// Runs `f` on the window's thread and waits for it; on the window's own thread it runs at
// once (a blocking queued call there would wait for itself).
template <class F>
auto on_window_waiting(QObject* window, F f) {
  using R = std::invoke_result_t<F>;
  const auto type = QThread::currentThread() == window->thread() ? Qt::DirectConnection
                                                                 : Qt::BlockingQueuedConnection;
  if constexpr (std::is_void_v<R>) {
    QMetaObject::invokeMethod(window, std::move(f), type);
  } else {
    std::optional<R> result;
    QMetaObject::invokeMethod(window, [&] { result = f(); }, type);
    if (!result) throw std::runtime_error("the window is gone");
    return std::move(*result);
  }
}

// Queues `f` on the window's thread; changes arrive in the order of the calls.
template <class F>
void on_window_queued(QObject* window, F f) {
  QMetaObject::invokeMethod(window, std::move(f), Qt::QueuedConnection);
}

}  // namespace

EntrySnapshot WindowJobHost::entry_snapshot() {
  MainWindow* w = window_;
  return on_window_waiting(w, [w] {
    return EntrySnapshot{s(w->kouji_number_entry->text()), s(w->kouji_mei_entry->text()),
                         s(w->kousyu_mei_entry->text()),   s(w->kouji_kasyo_entry->text()),
                         s(w->kouki_entry->text()),        s(w->sekousya_entry->text())};
  });
}

std::string WindowJobHost::work_type_text() {
  MainWindow* w = window_;
  return on_window_waiting(w, [w] { return w->dropdown_text(); });
}

bool WindowJobHost::shoot_date_checked() {
  MainWindow* w = window_;
  return on_window_waiting(w, [w] { return w->shoot_date_check->isChecked(); });
}

bool WindowJobHost::abort_requested() { return window_->state().abort_requested; }

void WindowJobHost::clear_abort_request() { window_->state().abort_requested = false; }

void WindowJobHost::set_inputs_enabled(bool enabled) {
  MainWindow* w = window_;
  on_window_queued(w, [w, enabled] {
    for (QWidget* input : std::initializer_list<QWidget*>{w->btn_select, w->dropdown, w->kouji_number_entry,
                                                          w->kouji_kasyo_entry, w->kouki_entry,
                                                          w->sekousya_entry})
      input->setEnabled(enabled);
  });
}

void WindowJobHost::disable_inputs_for_create_run() { set_inputs_enabled(false); }

void WindowJobHost::enable_inputs_after_create_run() { set_inputs_enabled(true); }

void WindowJobHost::show_stop_caption() {
  MainWindow* w = window_;
  on_window_queued(w, [w] { w->set_create_button(w->btn_create->isEnabled(), "集計を停止", "#FF6347"); });
}

void WindowJobHost::set_kousyu_field(const std::string& kousyu_mei) {
  MainWindow* w = window_;
  on_window_queued(w, [w, kousyu_mei] { w->kousyu_mei_entry->setText(q(kousyu_mei)); });
}

void WindowJobHost::set_info_line(const std::string& text) {
  MainWindow* w = window_;
  on_window_queued(w, [w, text] {
    w->info_label->setText(q(text));
    w->info_label->adjustSize();
  });
}

void WindowJobHost::store_job_settings(const std::string& sekousya, bool shoot_date) {
  MainWindow* w = window_;
  on_window_waiting(w, [w, sekousya, shoot_date] {
    w->state().app_state["sekousya_entry"] = sekousya;
    w->state().app_state["shoot_date_check"] = shoot_date;
  });
}

void WindowJobHost::job_finished() {
  finished_ = true;
  window_->reset_button_state(true);
}

void WindowJobHost::status(const std::string& text) { window_->set_status_message(text); }

bool WindowJobHost::ask_yes_no(const std::string& title, const std::string& text) {
  MainWindow* w = window_;
  return on_window_waiting(w, [w, title, text] { return w->platform().ask_yes_no(w, q(title), q(text)); });
}

void WindowJobHost::show_info(const std::string& title, const std::string& text) {
  MainWindow* w = window_;
  on_window_waiting(w, [w, title, text] { w->platform().show_info(w, q(title), q(text)); });
}

void WindowJobHost::show_error(const std::string& title, const std::string& text) {
  MainWindow* w = window_;
  on_window_waiting(w, [w, title, text] { w->platform().show_error(w, q(title), q(text)); });
}

bool WindowJobHost::open_ledger(const std::filesystem::path& pdf) {
  MainWindow* w = window_;
  const QString path = q(text_of(pdf));
  const std::string failure = on_window_waiting(w, [w, path] {
    try {
      w->platform().open_file(path);
      return std::string();
    } catch (const std::exception& e) {
      return std::string(e.what()).empty() ? std::string("?") : std::string(e.what());
    }
  });
  if (!failure.empty()) throw std::runtime_error(failure);
  return true;
}
