/*
 * Turns SIGINT into a flag that a long run polls. Flag and saved handler are shared by the whole
 * process, so catchers must not overlap.
 */
#include "tools/interrupt_signal.h"

#include <atomic>
#include <csignal>

namespace {

std::atomic<bool> interrupt_flag{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

using Handler = void (*)(int);
Handler previous_handler = SIG_DFL;

extern "C" void on_interrupt(int) { interrupt_flag.store(true); }

}  // namespace

InterruptCatcher::InterruptCatcher() {
  // Lowered before the handler goes in, so that a signal arriving right after installation is not
  // erased.
  interrupt_flag.store(false);
  previous_handler = std::signal(SIGINT, on_interrupt);
  // SIG_ERR is no handler the destructor could put back.
  if (previous_handler == SIG_ERR) previous_handler = SIG_DFL;
}

InterruptCatcher::~InterruptCatcher() { std::signal(SIGINT, previous_handler); }

bool InterruptCatcher::raised() { return interrupt_flag.load(); }
