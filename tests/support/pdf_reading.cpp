#include "support/pdf_reading.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

namespace {

std::unique_ptr<poppler::document> open_document(const std::filesystem::path& pdf) {
  std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(pdf.string()));
  if (!doc) throw std::runtime_error("poppler cannot open " + pdf.string());
  return doc;
}

std::unique_ptr<poppler::page> open_page(const poppler::document& doc, int page_index) {
  std::unique_ptr<poppler::page> page(doc.create_page(page_index));
  if (!page) throw std::runtime_error("no page " + std::to_string(page_index));
  return page;
}

std::string utf8_of(const poppler::ustring& text) {
  poppler::byte_array bytes = text.to_utf8();
  return std::string(bytes.begin(), bytes.end());
}

std::string without_subset_tag(const std::string& name) {
  if (name.size() > 7 && name[6] == '+') return name.substr(7);
  return name;
}

bool has_subset_tag(const std::string& name) {
  if (name.size() <= 7 || name[6] != '+') return false;
  for (int i = 0; i < 6; ++i)
    if (name[i] < 'A' || name[i] > 'Z') return false;
  return true;
}

double number_of(QPDFObjectHandle h) { return h.isNumber() ? h.getNumericValue() : 0; }

struct FontMetrics {
  double ascent = 0.95;  // poppler's defaults when a descriptor says nothing
  double descent = -0.35;
};

// Ascent and descent by font name without subset tag, as poppler reads them from descriptors.
std::map<std::string, FontMetrics> font_metrics(const std::filesystem::path& pdf) {
  QPDF qpdf;
  qpdf.processFile(pdf.string().c_str());
  std::map<std::string, FontMetrics> metrics;
  for (QPDFObjectHandle& obj : qpdf.getAllObjects()) {
    if (!obj.isDictionary() || !obj.getKey("/Type").isNameAndEquals("/FontDescriptor")) continue;
    FontMetrics m;
    double a = number_of(obj.getKey("/Ascent")) / 1000;
    double d = number_of(obj.getKey("/Descent")) / 1000;
    if (a != 0 && a < 3) m.ascent = a;
    if (d != 0 && d > -3) m.descent = d > 0 ? -d : d;
    QPDFObjectHandle name = obj.getKey("/FontName");
    if (name.isName()) metrics[without_subset_tag(name.getName().substr(1))] = m;
  }
  return metrics;
}

using Matrix = std::array<double, 6>;  // a b c d e f, as in PDF

Matrix multiply(const Matrix& m, const Matrix& n) {  // m then n
  return {m[0] * n[0] + m[1] * n[2], m[0] * n[1] + m[1] * n[3],
          m[2] * n[0] + m[3] * n[2], m[2] * n[1] + m[3] * n[3],
          m[4] * n[0] + m[5] * n[2] + n[4], m[4] * n[1] + m[5] * n[3] + n[5]};
}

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
  struct State {
    Matrix ctm{1, 0, 0, 1, 0, 0};
    double line_width = 1;
  };
  struct PathSegment {
    std::array<double, 2> from, to;
  };

  double operand(size_t i) const { return i < operands_.size() ? number_of(operands_[i]) : 0; }

  void operate(const std::string& op) {
    if (op == "q") {
      stack_.push_back(state_);
    } else if (op == "Q") {
      if (!stack_.empty()) {
        state_ = stack_.back();
        stack_.pop_back();
      }
    } else if (op == "cm" && operands_.size() == 6) {
      Matrix m{operand(0), operand(1), operand(2), operand(3), operand(4), operand(5)};
      state_.ctm = multiply(m, state_.ctm);
    } else if (op == "w") {
      state_.line_width = operand(0);
    } else if (op == "m") {
      current_ = {operand(0), operand(1)};
      subpath_start_ = current_;
    } else if (op == "l") {
      std::array<double, 2> to{operand(0), operand(1)};
      path_.push_back({current_, to});
      current_ = to;
    } else if (op == "h") {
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

int pdf_page_count(const std::filesystem::path& pdf) { return open_document(pdf)->pages(); }

double pdf_page_width(const std::filesystem::path& pdf, int page_index) {
  auto doc = open_document(pdf);
  return open_page(*doc, page_index)->page_rect(poppler::media_box).width();
}

double pdf_page_height(const std::filesystem::path& pdf, int page_index) {
  auto doc = open_document(pdf);
  return open_page(*doc, page_index)->page_rect(poppler::media_box).height();
}

std::vector<PdfTextBox> pdf_text_boxes(const std::filesystem::path& pdf, int page_index) {
  const std::map<std::string, FontMetrics> metrics = font_metrics(pdf);
  auto doc = open_document(pdf);
  auto page = open_page(*doc, page_index);
  std::vector<PdfTextBox> boxes;
  for (const poppler::text_box& word : page->text_list(poppler::page::text_list_include_font)) {
    PdfTextBox box;
    box.text = utf8_of(word.text());
    const poppler::rectf r = word.bbox();
    box.left = r.left();
    box.right = r.right();
    box.top = r.top();
    box.bottom = r.bottom();
    // poppler sets the box from the baseline by the font's ascent and descent; undo that.
    FontMetrics m;
    auto found = metrics.find(without_subset_tag(word.get_font_name()));
    if (found != metrics.end()) m = found->second;
    box.baseline = box.bottom + m.descent * (box.bottom - box.top) / (m.ascent - m.descent);
    boxes.push_back(std::move(box));
  }
  return boxes;
}

namespace {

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

std::vector<PdfFont> pdf_fonts(const std::filesystem::path& pdf) {
  QPDF qpdf;
  qpdf.processFile(pdf.string().c_str());
  std::vector<PdfFont> fonts;
  std::set<QPDFObjGen> seen;
  auto add = [&](QPDFObjectHandle font, auto& self) -> void {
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

PdfPagePixels pdf_page_pixels(const std::filesystem::path& pdf, int page_index, double dpi) {
  auto doc = open_document(pdf);
  auto page = open_page(*doc, page_index);
  poppler::page_renderer renderer;
  renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
  renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
  const poppler::image image = renderer.render_page(page.get(), dpi, dpi);
  if (!image.is_valid() || image.format() != poppler::image::format_argb32) throw std::runtime_error("poppler cannot render page " + std::to_string(page_index));
  PdfPagePixels pixels;
  pixels.width = image.width();
  pixels.height = image.height();
  pixels.rgb.resize(static_cast<size_t>(pixels.width) * pixels.height * 3);
  // Rows of 32-bit words 0xAARRGGBB in the machine's byte order; the paper makes every one opaque.
  for (int y = 0; y < pixels.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.const_data() + static_cast<size_t>(y) * image.bytes_per_row());
    for (int x = 0; x < pixels.width; ++x) {
      unsigned char* out = &pixels.rgb[(static_cast<size_t>(y) * pixels.width + x) * 3];
      out[0] = static_cast<unsigned char>(row[x] >> 16);
      out[1] = static_cast<unsigned char>(row[x] >> 8);
      out[2] = static_cast<unsigned char>(row[x]);
    }
  }
  return pixels;
}

std::vector<PdfTextBox> boxes_with_text(const std::vector<PdfTextBox>& boxes, const std::string& word) {
  std::vector<PdfTextBox> found;
  for (const PdfTextBox& box : boxes)
    if (box.text == word) found.push_back(box);
  return found;
}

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

std::vector<std::string> words_of(const std::vector<PdfTextBox>& boxes) {
  std::vector<std::string> words;
  for (const PdfTextBox& box : boxes) words.push_back(box.text);
  return words;
}
