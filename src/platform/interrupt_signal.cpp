#include "platform/interrupt_signal.h"

#include <atomic>
#include <csignal>

#ifndef _WIN32
#include <signal.h>
#endif

namespace {

// The signal that arrived, 0 before.
std::atomic<int> caught_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

constexpr int caught[] = {SIGINT, SIGTERM};

extern "C" void on_signal(int signal_number) {
  int none = 0;
  caught_signal.compare_exchange_strong(none, signal_number);
}

#ifdef _WIN32
using Saved = void (*)(int);
Saved previous[2] = {SIG_DFL, SIG_DFL};

void install() {
  for (int i = 0; i < 2; ++i) {
    previous[i] = std::signal(caught[i], on_signal);
    if (previous[i] == SIG_ERR) previous[i] = SIG_DFL;
  }
}
void restore() {
  for (int i = 0; i < 2; ++i) std::signal(caught[i], previous[i]);
}
#else
struct sigaction previous[2];

void install() {
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a read waiting for an answer returns with EINTR
  for (int i = 0; i < 2; ++i) sigaction(caught[i], &action, &previous[i]);
}
void restore() {
  for (int i = 0; i < 2; ++i) sigaction(caught[i], &previous[i], nullptr);
}
#endif

}  // namespace

InterruptCatcher::InterruptCatcher() {
  caught_signal.store(0);
  install();
}

InterruptCatcher::~InterruptCatcher() { restore(); }

bool InterruptCatcher::raised() { return caught_signal.load() != 0; }

int InterruptCatcher::exit_status() {
  const int signal_number = caught_signal.load();
  return signal_number == 0 ? 0 : 128 + signal_number;
}
