#pragma once
// Two points where tests make a delivery end as the world can make it end: a kill at a named
// step (the process ends at once, running no destructor, as kill -9 does) and a full disk.
// Both are read from the environment and do nothing unless a test sets them.
#include <cstddef>
#include <string_view>

#include "platform/kill_point.h"

// The error a write into the delivery folder meets: ENOSPC once the run has written more than
// PHOTO_LEDGER_TEST_WRITE_FAILS_AFTER bytes there; 0 otherwise. Counts `bytes` as written.
int injected_write_error(std::size_t bytes);
