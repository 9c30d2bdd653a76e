#pragma once
// How a job ended, in the words every job and front end share; what a job found besides
// stays in its own outcome.
#include <string>

enum class End {
  done,           // the job did what it was asked
  stopped,        // the user stopped it
  failed,         // it could not; its outcome's failure says why
  nothing_to_do,  // there was nothing to work on, so nothing was written
};

// Why a job failed, as every job's outcome carries it.
struct JobFailure {
  std::string text;   // what the user reads, in the job's own words
  std::string trace;  // the failure for the error output; empty when the text says it all
};
