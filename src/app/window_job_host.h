#pragma once
// A job's host on its worker thread: status lines and the work type are queued to the window's
// thread in the order of the calls, and the stop request is read on the worker.
#include <functional>
#include <string>

#include <QObject>
#include <QPointer>

#include "host/host.h"

class WindowJobHost final : public Host {
 public:
  struct Events {
    std::function<void(const std::string&)> status;            // on the window's thread
    std::function<void(const std::string&)> work_type_chosen;  // on the window's thread
    std::function<void(const std::string&)> waiting;           // on the window's thread; else a status line
    std::function<bool()> stop;                                // on the worker
  };
  // The events run while `window` lives.
  WindowJobHost(QObject* window, Events events);

  void status(const std::string& text) override;
  void work_type_chosen(const std::string& kousyu_mei) override;
  void waiting(const std::string& text) override;
  bool stop_requested() override;

 private:
  QPointer<QObject> window_;
  Events events_;
};

// Runs `ask` on `window`'s thread and waits for its answer; true (stop) when the window is gone.
bool answer_on_thread_of(QObject* window, const std::function<bool()>& ask);
