/*
 * Carries a worker's reports to the window's thread. The reporting methods queue a call and return
 * at once, while answer_on_thread_of holds a worker until the window's thread has answered.
 */
#include "app/window_job_host.h"

#include <QMetaObject>
#include <QThread>

WindowJobHost::WindowJobHost(QObject* window, Events events) : window_(window), events_(std::move(events)) {}

void WindowJobHost::status(const std::string& text) {
  // The closure owns copies of the callback and the text, because it may run after this call has
  // returned and the caller's string is gone.
  if (QObject* window = window_; window && events_.status)
    QMetaObject::invokeMethod(window, [show = events_.status, text] { show(text); }, Qt::QueuedConnection);
}

void WindowJobHost::work_type_chosen(const std::string& kousyu_mei) {
  if (QObject* window = window_; window && events_.work_type_chosen)
    QMetaObject::invokeMethod(window, [show = events_.work_type_chosen, kousyu_mei] { show(kousyu_mei); },
                              Qt::QueuedConnection);
}

void WindowJobHost::waiting(const std::string& text) {
  if (!events_.waiting) return status(text);
  if (QObject* window = window_)
    QMetaObject::invokeMethod(window, [show = events_.waiting, text] { show(text); }, Qt::QueuedConnection);
}

bool WindowJobHost::stop_requested() { return events_.stop && events_.stop(); }

bool answer_on_thread_of(QObject* window, const std::function<bool()>& ask) {
  if (!window) return true;
  // On the window's own thread the call runs at once (a blocking queued call would wait for itself).
  if (QThread::currentThread() == window->thread()) return ask();
  bool answer = true;
  // Capturing by reference works here because this thread waits until the call has run, keeping
  // `answer` and `ask` alive.
  QMetaObject::invokeMethod(window, [&] { answer = ask(); }, Qt::BlockingQueuedConnection);
  return answer;
}
