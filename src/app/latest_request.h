#pragma once
// Requests answered on workers where the latest one wins: a result carries the ticket of its
// request and is taken only while no newer request was made since. Requests are made on the
// window's thread; a worker may ask whether its ticket is still the latest before it starts.
#include <atomic>

class LatestRequest {
 public:
  // A new request's ticket; every earlier one is stale from now.
  int next() { return ++latest_; }
  // Every request made so far is stale (what they asked about is gone).
  void drop() { ++latest_; }
  bool is_latest(int ticket) const { return ticket == latest_; }

 private:
  std::atomic<int> latest_ = 0;
};
