#pragma once
// How a job ended, in the words every job and front end share; what a job found besides
// stays in its own outcome.
enum class End {
  done,           // the job did what it was asked
  stopped,        // the user stopped it
  failed,         // it could not; its outcome says why
  nothing_to_do,  // there was nothing to work on, so nothing was written
};
