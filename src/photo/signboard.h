#pragma once
// The signboard (看板) burned into a corner of a scaled photo.

#include "photo/rgb_image.h"
#include "photo/signboard_request.h"

class LedgerFont;

// Draws the board when board.corner names a corner; returns whether it did.
bool draw_signboard(RgbImage& photo, const SignboardRequest& board, const LedgerFont& font);
