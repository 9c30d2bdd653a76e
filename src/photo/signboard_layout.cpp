/*
 * Supplies the board's rectangles, texts and position for a caller to draw. Rectangles and text
 * boxes are measured from the board's top-left pixel, so one set of numbers serves every corner,
 * and only the origin depends on the photo's size.
 */
#include "photo/signboard_layout.h"

#include <stdexcept>

#include "text/unicode.h"

// The face must come first: it alone has a fill, which would cover any outline drawn before it.
const std::array<BoardRect, 14> board_rects = {{
    {0, 0, 539, 404, board_colour, board_white},  // board face
    {0, 0, 539, 404, std::nullopt, board_black},  // outer edge, over the face's white outline
    {1, 1, 538, 403, std::nullopt, board_white},  // border rings
    {2, 2, 537, 402, std::nullopt, board_white},
    {3, 3, 536, 401, std::nullopt, board_white},
    {4, 4, 535, 400, std::nullopt, board_white},
    {10, 10, 529, 394, std::nullopt, board_white},  // inner frame
    {11, 11, 132, 65, std::nullopt, board_white},   // caption cells
    {11, 66, 132, 102, std::nullopt, board_white},
    {11, 103, 132, 139, std::nullopt, board_white},
    {133, 11, 528, 65, std::nullopt, board_white},  // value cells
    {133, 66, 528, 102, std::nullopt, board_white},
    {133, 103, 528, 139, std::nullopt, board_white},
    {11, 140, 528, 393, std::nullopt, board_white},  // content cell
}};

BoardOrigin board_origin(Corner corner, int width, int height) {
  // In a 1440 x 1080 photo these are 900 and 675, so the board's last column and row, 539 and 404,
  // land on 1439 and 1079.
  const int right = width - board_width;
  const int bottom = height - board_height;
  switch (corner) {
    case Corner::top_left: return {0, 0};
    case Corner::bottom_left: return {0, bottom};
    case Corner::top_right: return {right, 0};
    case Corner::bottom_right: return {right, bottom};
    case Corner::none: break;
  }
  throw std::logic_error("a board without a corner has no origin");
}

namespace {

// Value lines never break: their markup characters are dropped or become `replacement`.
std::string without_markup(const std::string& text, const std::string& replacement) {
  std::string out;
  for (char c : text) {
    if (c == ';' || c == ',')
      out += replacement;
    else
      out.push_back(c);
  }
  return out;
}

}  // namespace

std::vector<BoardText> signboard_texts(const SignboardRequest& board) {
  // The x belongs to the alignment: 71.5 is the middle of the caption cells, which run from 11 to
  // 132, while 133 is the left edge of the value cells.
  std::vector<BoardText> texts = {
      {board.caption_kouji_mei, 71.5, 38, 121, 54, Align::centre},
      {board.caption_kousyu_mei, 71.5, 84, 121, 36, Align::centre},
      {board.caption_koujibasyo, 71.5, 121, 121, 36, Align::centre},
      {without_markup(board.kouji_mei, ""), 133, 38, 396, 54, Align::left},
      {without_markup(board.display_kousyu, " "), 133, 84, 396, 36, Align::left},
      {without_markup(board.kouji_kasyo, ""), 133, 121, 396, 36, Align::left},
  };
  // The content sits 13.5 pixels above the cell's middle; left and right get a narrower box.
  std::string content = trim_unicode(board.sekounaiyou);
  // Left and right share one box, 21 to 519, and x names the edge the text starts from or ends at.
  switch (board.align) {
    case Align::left: texts.push_back({std::move(content), 21, 253, 498, 206, Align::left}); break;
    case Align::right: texts.push_back({std::move(content), 519, 253, 498, 206, Align::right}); break;
    case Align::centre: texts.push_back({std::move(content), 270, 253, 518, 226, Align::centre}); break;
  }
  return texts;
}
