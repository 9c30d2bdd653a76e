#include "platform/interrupt_signal.h"

#include <atomic>
#include <cerrno>
#include <csignal>

#ifdef _WIN32
#include <iostream>
#else
#include <poll.h>
#include <signal.h>
#include <unistd.h>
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
  // System calls under way (a copy, a write, a read of a photo) resume after the signal; the
  // run stops at its next step, not with a failure that the signal caused.
  action.sa_flags = SA_RESTART;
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

#ifdef _WIN32
std::optional<std::string> InterruptCatcher::read_line() {
  // The console's Ctrl+C ends the read with a failure.
  std::string line;
  if (raised() || !std::getline(std::cin, line) || raised()) return std::nullopt;
  return line;
}
#else
std::optional<std::string> InterruptCatcher::read_line() {
  // poll is never resumed after a signal, so the wait ends at Ctrl+C; the timeout covers a
  // signal that comes between the check and the wait.
  constexpr int check_every_ms = 100;
  std::string line;
  for (;;) {
    if (raised()) return std::nullopt;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&input, 1, check_every_ms);
    if (ready < 0 && errno != EINTR) return std::nullopt;
    if (ready <= 0) continue;
    char c = 0;
    const ssize_t got = read(STDIN_FILENO, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return line.empty() ? std::nullopt : std::optional<std::string>(line);  // input ended
    if (c == '\n') return line;
    line += c;
  }
}
#endif
