#pragma once
// The signboard (看板) burned into a corner of a scaled photo.
#include <string>
#include <string_view>
#include <vector>

#include "photo/signboard_request.h"

class LedgerFont;

// 8-bit RGB pixels, rows of width * 3 bytes.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
};

// Draws the board when board.corner names a corner; returns whether it did.
bool draw_signboard(RgbImage& photo, const SignboardRequest& board, const LedgerFont& font);

std::string shift_left_spaces_to_right(std::string_view s);
