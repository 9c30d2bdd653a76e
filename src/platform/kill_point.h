#pragma once
// A point where tests make a run end as kill -9 ends it: the process ends at once, running no
// destructor. Read from the environment; does nothing unless a test sets it.
#include <string_view>

// Ends the process at once when PHOTO_LEDGER_TEST_KILL_AT names this step.
void kill_point(std::string_view step);
