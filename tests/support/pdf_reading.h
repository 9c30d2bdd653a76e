#pragma once
// Reading a finished PDF back in tests: words with their positions, stroked segments, fonts.
// All positions are in points from the page's top-left corner, y growing downward.
#include <filesystem>
#include <string>
#include <vector>

struct PdfTextBox {
  std::string text;  // one word as extracted (UTF-8); spaces split words
  double left = 0;   // start of the first glyph
  double right = 0;  // end of the last glyph's advance
  double top = 0;
  double bottom = 0;
  double baseline = 0;  // from the box and the font's ascent and descent
};

struct PdfSegment {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double width = 0;  // stroke width in points
};

struct PdfFont {
  std::string name;     // BaseFont, with its subset tag when subset
  std::string subtype;  // Type0, TrueType, ...
  bool embedded = false;
  bool subset = false;  // a six-letter tag and "+" before the name
  bool has_to_unicode = false;
};

// Where an image is painted: the unit square under the matrix at its Do, in points from the
// page's top-left corner.
struct PdfImageBox {
  std::string name;
  double left = 0, top = 0, right = 0, bottom = 0;
};

int pdf_page_count(const std::filesystem::path& pdf);
double pdf_page_width(const std::filesystem::path& pdf, int page_index);
double pdf_page_height(const std::filesystem::path& pdf, int page_index);
// The images painted on the page, in drawing order.
std::vector<PdfImageBox> pdf_image_boxes(const std::filesystem::path& pdf, int page_index);
std::vector<PdfTextBox> pdf_text_boxes(const std::filesystem::path& pdf, int page_index);
// Straight segments of every stroked path, in drawing order (curves and rectangles left out).
std::vector<PdfSegment> pdf_stroked_segments(const std::filesystem::path& pdf, int page_index);
// Fonts used on any page, descendant fonts of Type0 fonts included.
std::vector<PdfFont> pdf_fonts(const std::filesystem::path& pdf);

// A page as poppler's renderer draws it, antialiased, white behind: rows of RGB bytes.
struct PdfPagePixels {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
};
PdfPagePixels pdf_page_pixels(const std::filesystem::path& pdf, int page_index, double dpi);

// The boxes whose text equals `word` exactly.
std::vector<PdfTextBox> boxes_with_text(const std::vector<PdfTextBox>& boxes, const std::string& word);
// The boxes whose baseline lies within `tolerance` of `baseline` and whose left end lies in
// [x_from, x_to], left to right (all in points).
std::vector<PdfTextBox> boxes_on_baseline(const std::vector<PdfTextBox>& boxes, double baseline,
                                          double tolerance = 0.2, double x_from = -1e9,
                                          double x_to = 1e9);
// Their texts, left to right.
std::vector<std::string> words_of(const std::vector<PdfTextBox>& boxes);

inline constexpr double pt_per_mm = 72.0 / 25.4;
