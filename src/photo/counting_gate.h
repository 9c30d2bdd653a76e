#pragma once
// A gate that lets a given number of threads through at once; the others wait their turn. It
// bounds how many workers are at a step that needs more memory than the rest of their work.
#include <condition_variable>
#include <mutex>

class CountingGate {
 public:
  // At least one passes at a time.
  explicit CountingGate(unsigned places) : free_(places > 0 ? places : 1) {}
  CountingGate(const CountingGate&) = delete;
  CountingGate& operator=(const CountingGate&) = delete;

  // One place of the gate, held from construction to destruction; of no gate, nothing.
  class Pass {
   public:
    explicit Pass(CountingGate* gate) : gate_(gate) {
      if (gate_) gate_->enter();
    }
    ~Pass() {
      if (gate_) gate_->leave();
    }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

   private:
    CountingGate* gate_;
  };

 private:
  void enter() {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [this] { return free_ > 0; });
    --free_;
  }
  void leave() {
    {
      const std::lock_guard lock(mutex_);
      ++free_;
    }
    freed_.notify_one();
  }

  std::mutex mutex_;
  std::condition_variable freed_;
  unsigned free_;
};
