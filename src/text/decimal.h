#pragma once
#include <string>

// Rounds the shortest round-trip decimal text of `value` to `digits` decimals, halves away
// from zero (12.5 -> "13", 62.49999999999999 -> "62", 2.675 at 2 digits -> "2.68").
// Throws std::invalid_argument("Invalid input: ...") for values without a finite decimal text.
std::string round_half_up(double value, int digits = 0);
