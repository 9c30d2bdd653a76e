/*
 * Turns SIGINT into a process-wide flag that running work polls.
 */
#include "cli/interrupt_signal.h"

#include <atomic>
#include <csignal>

namespace {
std::atomic<bool> interrupted{false};
// A flag built on a lock could deadlock when the signal interrupts the thread holding that lock.
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

extern "C" void on_interrupt(int) { interrupted.store(true); }
}  // namespace

void install_interrupt_handler() { std::signal(SIGINT, on_interrupt); }
bool interrupt_requested() { return interrupted.load(); }
void clear_interrupt_request() { interrupted.store(false); }
