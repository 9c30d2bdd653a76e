#include "support/pdf_reading.h"

#include <qpdf/QPDF.hh>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>

// What poppler reads from a page: its words and its rendered pixels. Only the Linux tests have
// poppler; everything else about a PDF is read with qpdf in pdf_reading.cpp.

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

}  // namespace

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
