#include "photo/signboard.h"

// Placeholder until the board is drawn.
bool draw_signboard(RgbImage&, const SignboardSpec&, const LedgerFont&) { return false; }

std::string shift_left_spaces_to_right(std::string_view s) { return std::string(s); }
