#pragma once
// Requests answered on workers where the latest one wins: a result carries the ticket of its
// request and is taken only while no newer request was made since. On the window's thread.
class LatestRequest {
 public:
  // A new request's ticket; every earlier one is stale from now.
  int next() { return ++latest_; }
  // Every request made so far is stale (what they asked about is gone).
  void drop() { ++latest_; }
  bool is_latest(int ticket) const { return ticket == latest_; }

 private:
  int latest_ = 0;
};
