#pragma once
// The signboard's geometry and texts as data: where the board stands, its rectangles in drawing
// order, and the seven texts it carries.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "photo/signboard_request.h"

inline constexpr int board_width = 540;
inline constexpr int board_height = 405;

struct Rgb {
  unsigned char r, g, b;
  bool operator==(const Rgb&) const = default;
};
inline constexpr Rgb board_colour{1, 101, 99};
inline constexpr Rgb board_white{255, 255, 255};
inline constexpr Rgb board_black{0, 0, 0};

// Inclusive corners, relative to the board origin; the outline is 1 pixel wide.
struct BoardRect {
  int left, top, right, bottom;
  std::optional<Rgb> fill;
  Rgb outline;
};

// Later rectangles are drawn over earlier ones; neighbouring outlines make 2-pixel grid lines.
extern const std::array<BoardRect, 14> board_rects;

struct BoardOrigin {
  int x = 0;
  int y = 0;
  bool operator==(const BoardOrigin&) const = default;
};

// The board's top-left pixel in a photo of width x height; negative or past the edge when the
// photo is smaller than the board. Corner must not be none.
BoardOrigin board_origin(Corner corner, int width, int height);

// One call of img_text: box relative to the board origin.
struct BoardText {
  std::string text;
  double x, y, w, h;
  Align align = Align::left;
  VAlign v_align = VAlign::middle;
  double fontsize = 28;
};

// Captions 1-3, values 1-3, then the one content row the alignment chooses, in drawing order.
std::vector<BoardText> signboard_texts(const SignboardRequest& board);
