/*
 * Reads page sizes, stroked lines, image positions and fonts out of a PDF with qpdf, and filters
 * word boxes that were extracted elsewhere. For lines and images, the page height is read first,
 * then the page's content stream is fed token by token to a collector that follows the graphics
 * state and converts to top-left coordinates as it goes. Every query opens the file afresh, so no
 * state is shared between calls. The word filters work on plain values and touch no file.
 */
#include "support/pdf_reading.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <stdexcept>

namespace {

double number_of(QPDFObjectHandle h) { return h.isNumber() ? h.getNumericValue() : 0; }

// The shortest name that passes has eight characters: six capitals, the plus sign and at least one
// character of the real name, as in "ABCDEF+X".
bool has_subset_tag(const std::string& name) {
  if (name.size() <= 7 || name[6] != '+') return false;
  for (int i = 0; i < 6; ++i)
    if (name[i] < 'A' || name[i] > 'Z') return false;
  return true;
}

using Matrix = std::array<double, 6>;  // a b c d e f, as in PDF

// Points are row vectors, so order matters: scaling by 2 and then moving by 10 gives e = 0 * 1 + 0
// * 0 + 10 = 10, while moving first and then scaling gives e = 10 * 2 = 20.
Matrix multiply(const Matrix& m, const Matrix& n) {  // m then n
  return {m[0] * n[0] + m[1] * n[2], m[0] * n[1] + m[1] * n[3],
          m[2] * n[0] + m[3] * n[2], m[2] * n[1] + m[3] * n[3],
          m[4] * n[0] + m[5] * n[2] + n[4], m[4] * n[1] + m[5] * n[3] + n[5]};
}

// A small content stream interpreter. Operands precede their operator in PDF, so they are buffered
// until an operator arrives, which uses them and then clears them, even when it is one that
// operate() ignores.
class ContentCollector : public QPDFObjectHandle::ParserCallbacks {
 public:
  explicit ContentCollector(double page_height) : page_height_(page_height) {}
  std::vector<PdfSegment> segments;
  std::vector<PdfImageBox> images;

  void handleObject(QPDFObjectHandle obj) override {
    if (!obj.isOperator()) {
      operands_.push_back(obj);
      return;
    }
    operate(obj.getOperatorValue());
    operands_.clear();
  }
  void handleEOF() override {}

 private:
  // What q saves and Q restores. The path under construction is not part of it, so it lives in the
  // collector itself.
  struct State {
    Matrix ctm{1, 0, 0, 1, 0, 0};
    double line_width = 1;
  };
  struct PathSegment {
    std::array<double, 2> from, to;
  };

  // A missing or non-numeric operand reads as 0, so a malformed operator cannot index past the
  // buffer.
  double operand(size_t i) const { return i < operands_.size() ? number_of(operands_[i]) : 0; }

  void operate(const std::string& op) {
    if (op == "q") {
      stack_.push_back(state_);
    } else if (op == "Q") {
      // A Q without a matching q leaves the state as it is.
      if (!stack_.empty()) {
        state_ = stack_.back();
        stack_.pop_back();
      }
    } else if (op == "cm" && operands_.size() == 6) {
      Matrix m{operand(0), operand(1), operand(2), operand(3), operand(4), operand(5)};
      // The new matrix applies before the one already in force, so it must be the first argument.
      state_.ctm = multiply(m, state_.ctm);
    } else if (op == "w") {
      // Kept in user units; to_page() scales it by the matrix in force at the stroke.
      state_.line_width = operand(0);
    } else if (op == "m") {
      current_ = {operand(0), operand(1)};
      subpath_start_ = current_;
    } else if (op == "l") {
      std::array<double, 2> to{operand(0), operand(1)};
      // Path points stay in user space until a stroke maps them to the page.
      path_.push_back({current_, to});
      current_ = to;
    } else if (op == "h") {
      // Closing a subpath adds its last side and moves the current point back to the start, where
      // a following l continues.
      path_.push_back({current_, subpath_start_});
      current_ = subpath_start_;
    } else if (op == "S" || op == "s") {
      if (op == "s") path_.push_back({current_, subpath_start_});
      for (const PathSegment& s : path_) segments.push_back(to_page(s));
      path_.clear();
    } else if (op == "n" || op == "f" || op == "F" || op == "f*" || op == "B" || op == "B*" ||
               op == "b" || op == "b*") {
      path_.clear();
    } else if (op == "Do" && operands_.size() == 1 && operands_[0].isName()) {
      images.push_back(image_box(operands_[0].getName()));
    }
  }

  // Maps all four corners and takes the extremes, so a turned or mirrored image still has left <=
  // right and top <= bottom. With the matrix 100 0 0 50 20 30 on a page 200 high, x runs from 20
  // to 120, and y from 200 - 80 = 120 at the top to 200 - 30 = 170 at the bottom.
  PdfImageBox image_box(const std::string& name) const {
    const Matrix& m = state_.ctm;
    double xs[4], ys[4];
    int i = 0;
    for (double u : {0.0, 1.0})
      for (double v : {0.0, 1.0}) {
        xs[i] = m[0] * u + m[2] * v + m[4];
        ys[i] = page_height_ - (m[1] * u + m[3] * v + m[5]);
        ++i;
      }
    return {name, *std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4),
            *std::max_element(ys, ys + 4)};
  }

  PdfSegment to_page(const PathSegment& s) const {
    const Matrix& m = state_.ctm;
    auto map = [&](const std::array<double, 2>& p) {
      return std::array<double, 2>{m[0] * p[0] + m[2] * p[1] + m[4],
                                   page_height_ - (m[1] * p[0] + m[3] * p[1] + m[5])};
    };
    auto a = map(s.from);
    auto b = map(s.to);
    // The square root of the determinant's size is the mean scale of the two axes: factors 2 and 8
    // give 4, so a width of 1 becomes 4. For a uniform scale it is exact.
    double scale = std::sqrt(std::fabs(m[0] * m[3] - m[1] * m[2]));
    return {a[0], a[1], b[0], b[1], state_.line_width * scale};
  }

  double page_height_;
  State state_;
  std::vector<State> stack_;
  std::vector<QPDFObjectHandle> operands_;
  std::vector<PathSegment> path_;
  std::array<double, 2> current_{0, 0};
  std::array<double, 2> subpath_start_{0, 0};
};

}  // namespace

namespace {

// The caller owns the QPDF because the returned page handles refer to its objects and must not
// outlive it.
std::vector<QPDFPageObjectHelper> pages_of(QPDF& qpdf, const std::filesystem::path& pdf) {
  qpdf.processFile(pdf.string().c_str());
  return QPDFPageDocumentHelper(qpdf).getAllPages();
}

// The page's media box as x0 y0 x1 y1 (inherited from the page tree where the page has none).
std::array<double, 4> media_box(const std::filesystem::path& pdf, int page_index) {
  QPDF qpdf;
  std::vector<QPDFPageObjectHelper> pages = pages_of(qpdf, pdf);
  if (page_index < 0 || static_cast<size_t>(page_index) >= pages.size())
    throw std::runtime_error("no page " + std::to_string(page_index));
  QPDFObjectHandle box = pages[static_cast<size_t>(page_index)].getAttribute("/MediaBox", false);
  if (!box.isArray() || box.getArrayNItems() != 4) throw std::runtime_error("no media box on page " + std::to_string(page_index));
  return {number_of(box.getArrayItem(0)), number_of(box.getArrayItem(1)), number_of(box.getArrayItem(2)),
          number_of(box.getArrayItem(3))};
}

}  // namespace

int pdf_page_count(const std::filesystem::path& pdf) {
  QPDF qpdf;
  return static_cast<int>(pages_of(qpdf, pdf).size());
}

double pdf_page_width(const std::filesystem::path& pdf, int page_index) {
  const std::array<double, 4> box = media_box(pdf, page_index);
  // A PDF rectangle may name any two opposite corners, so the difference can be negative.
  return std::abs(box[2] - box[0]);
}

double pdf_page_height(const std::filesystem::path& pdf, int page_index) {
  const std::array<double, 4> box = media_box(pdf, page_index);
  return std::abs(box[3] - box[1]);
}

namespace {

// The height has to be known before parsing, since the collector flips y as it records; a bad
// index already throws there. The segments and images are plain values and remain usable after the
// local QPDF is gone.
ContentCollector collected(const std::filesystem::path& pdf, int page_index) {
  const double height = pdf_page_height(pdf, page_index);
  QPDF qpdf;
  qpdf.processFile(pdf.string().c_str());
  std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(qpdf).getAllPages();
  if (page_index < 0 || static_cast<size_t>(page_index) >= pages.size())
    throw std::runtime_error("no page " + std::to_string(page_index));
  ContentCollector collector(height);
  pages[static_cast<size_t>(page_index)].parseContents(&collector);
  return collector;
}

}  // namespace

std::vector<PdfSegment> pdf_stroked_segments(const std::filesystem::path& pdf, int page_index) {
  return collected(pdf, page_index).segments;
}

std::vector<PdfImageBox> pdf_image_boxes(const std::filesystem::path& pdf, int page_index) {
  return collected(pdf, page_index).images;
}

// Walks each page's font resources and, below them, the descendant fonts. A Type0 font thus gives
// an entry of its own followed by one for its descendant; the descriptor with the font file
// belongs to the descendant, so the Type0 entry itself reports embedded as false.
std::vector<PdfFont> pdf_fonts(const std::filesystem::path& pdf) {
  QPDF qpdf;
  qpdf.processFile(pdf.string().c_str());
  std::vector<PdfFont> fonts;
  std::set<QPDFObjGen> seen;
  // A lambda cannot name itself, so it receives itself as an argument in order to recurse.
  auto add = [&](QPDFObjectHandle font, auto& self) -> void {
    // A font object shared by several pages is added once, and a reference back to a font already
    // visited ends here.
    if (!font.isDictionary() || !seen.insert(font.getObjGen()).second) return;
    PdfFont f;
    if (font.getKey("/BaseFont").isName()) f.name = font.getKey("/BaseFont").getName().substr(1);
    if (font.getKey("/Subtype").isName()) f.subtype = font.getKey("/Subtype").getName().substr(1);
    QPDFObjectHandle descriptor = font.getKey("/FontDescriptor");
    f.embedded = descriptor.isDictionary() &&
                 (descriptor.hasKey("/FontFile") || descriptor.hasKey("/FontFile2") ||
                  descriptor.hasKey("/FontFile3"));
    f.subset = has_subset_tag(f.name);
    f.has_to_unicode = font.hasKey("/ToUnicode");
    fonts.push_back(f);
    QPDFObjectHandle descendants = font.getKey("/DescendantFonts");
    if (descendants.isArray())
      for (int i = 0; i < descendants.getArrayNItems(); ++i) self(descendants.getArrayItem(i), self);
  };
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(qpdf).getAllPages()) {
    QPDFObjectHandle font_dict = page.getAttribute("/Resources", false).getKey("/Font");
    if (!font_dict.isDictionary()) continue;
    for (const std::string& key : font_dict.getKeys()) add(font_dict.getKey(key), add);
  }
  return fonts;
}

std::vector<PdfTextBox> boxes_with_text(const std::vector<PdfTextBox>& boxes, const std::string& word) {
  std::vector<PdfTextBox> found;
  for (const PdfTextBox& box : boxes)
    if (box.text == word) found.push_back(box);
  return found;
}

// Both limits are inclusive. Only the left end is tested against the x range, so a word may extend
// beyond x_to. Boxes with the same left end may come out in either order.
std::vector<PdfTextBox> boxes_on_baseline(const std::vector<PdfTextBox>& boxes, double baseline,
                                          double tolerance, double x_from, double x_to) {
  std::vector<PdfTextBox> found;
  for (const PdfTextBox& box : boxes)
    if (std::fabs(box.baseline - baseline) <= tolerance && box.left >= x_from && box.left <= x_to)
      found.push_back(box);
  std::sort(found.begin(), found.end(),
            [](const PdfTextBox& a, const PdfTextBox& b) { return a.left < b.left; });
  return found;
}

// Keeps the order of its input, so the words read left to right only if the boxes were sorted, as
// boxes_on_baseline() leaves them.
std::vector<std::string> words_of(const std::vector<PdfTextBox>& boxes) {
  std::vector<std::string> words;
  for (const PdfTextBox& box : boxes) words.push_back(box.text);
  return words;
}
