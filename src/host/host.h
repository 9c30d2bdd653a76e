#pragma once
// What a job (a ledger run, a folder tool, the delivery) tells the front end that runs it while
// it runs, and the one thing it reads back: whether to stop. Everything a job needs comes in
// its request before it starts and everything it found leaves in its outcome; a job asks no
// questions and opens no dialog. The window queues the events to its own thread, the command
// line prints them, tests record them.
#include <cstddef>
#include <string>

class Host {
 public:
  virtual ~Host() = default;

  // A status line.
  virtual void status(const std::string& text) = 0;
  // Item `done` of `total` has been handled; only front ends that draw a progress bar take it.
  virtual void progress(std::size_t /*done*/, std::size_t /*total*/) {}
  // A ledger run has taken its work type ("" for all of them); from now on it can be stopped.
  virtual void work_type_chosen(const std::string& /*kousyu_mei*/) {}
  // The job waits for something another program holds; `text` says so. From now on it can be
  // stopped. Front ends without more to show take it as a status line.
  virtual void waiting(const std::string& text) { status(text); }
  // Whether the job is to stop, read between two of its steps. A front end may confirm a
  // request with the user first and take it back on a "no".
  virtual bool stop_requested() = 0;
};
