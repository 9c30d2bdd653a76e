// Draws one prepared JPEG into a one-page cairo PDF, then reads the file back with qpdf to see
// that the image data and its place on the page are right. ImagePlacements replays the page's
// matrix operators to learn where the image lands, since a PDF stores no such box directly. The
// macro has to stand before the qpdf headers, which read it when they are included.
#define POINTERHOLDER_TRANSITION 4  // qpdf: std::shared_ptr only
#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <array>
#include <vector>

#include "ledger/drawing.h"
#include "ledger/photo_placement.h"
#include "photo/prepared_photo.h"
#include "support/jpeg_fixtures.h"
#include "support/temp_dir.h"

namespace {

struct PlacedImage {
  std::string name;
  // Points are row vectors here: (x, y) goes to (a x + c y + e, b x + d y + f).
  std::array<double, 6> ctm;  // a b c d e f at the Do
};

// Follows q, Q and cm through a page's content stream and records the matrix of every Do.
class ImagePlacements : public QPDFObjectHandle::ParserCallbacks {
 public:
  std::vector<PlacedImage> placed;
  void handleObject(QPDFObjectHandle obj) override {
    if (!obj.isOperator()) {
      // Operands come before their operator in a content stream, so they are held until it
      // arrives.
      operands_.push_back(obj);
      return;
    }
    std::string op = obj.getOperatorValue();
    if (op == "q") stack_.push_back(ctm_);
    if (op == "Q" && !stack_.empty()) {
      ctm_ = stack_.back();
      stack_.pop_back();
    }
    if (op == "cm" && operands_.size() == 6) {
      // A cm applies before the matrix already in force: under 2 0 0 2 5 5, a shift of 10 0 moves
      // e to 10 * 2 + 5 = 25.
      std::array<double, 6> m;
      for (int i = 0; i < 6; ++i) m[i] = operands_[i].getNumericValue();
      // new = m x ctm
      ctm_ = {m[0] * ctm_[0] + m[1] * ctm_[2],        m[0] * ctm_[1] + m[1] * ctm_[3],
              m[2] * ctm_[0] + m[3] * ctm_[2],        m[2] * ctm_[1] + m[3] * ctm_[3],
              m[4] * ctm_[0] + m[5] * ctm_[2] + ctm_[4], m[4] * ctm_[1] + m[5] * ctm_[3] + ctm_[5]};
    }
    if (op == "Do" && operands_.size() == 1) placed.push_back({operands_[0].getName(), ctm_});
    // Runs for operators that are not followed too; otherwise their operands would spoil the size
    // checks above.
    operands_.clear();
  }
  void handleEOF() override {}

 private:
  std::vector<QPDFObjectHandle> operands_;
  std::array<double, 6> ctm_{1, 0, 0, 1, 0, 0};
  std::vector<std::array<double, 6>> stack_;
};

TEST(PhotoPlacement, EmbedsThePreparedJpegByteForByteInTheBox) {
  TempDir dir;
  std::filesystem::path pdf = dir.path() / "ledger.pdf";
  PreparedPhoto photo;
  photo.jpeg = make_jpeg_bytes(1440, 1080, {85, ""});
  photo.width = 1440;
  photo.height = 1080;

  const double a4_height_pt = 297 * mm_to_pt;
  CairoSurfacePtr surface(cairo_pdf_surface_create(pdf.string().c_str(), 210 * mm_to_pt, a4_height_pt));
  DrawContext ctx;
  ctx.cr = create_cairo(surface.get());
  ctx.a4_height = a4_height_pt;
  // The box is left, top, width and height in millimetres from the top left corner: 26, 82.25, 90,
  // 67.5.
  image(ctx, {14 + 57 - 45, 16 + 100 - 33.75, 90, 67.5}, photo);
  EXPECT_EQ(ctx.page_images.size(), 1u);
  end_page(ctx);
  EXPECT_TRUE(ctx.page_images.empty());
  // The drawing context goes before the surface is finished, and the surface before qpdf opens the
  // file; the status is read after finishing so that it covers the final writing.
  ctx.cr.reset();
  cairo_surface_finish(surface.get());
  ASSERT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS);
  surface.reset();

  QPDF qpdf;
  qpdf.processFile(pdf.string().c_str());
  std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(qpdf).getAllPages();
  ASSERT_EQ(pages.size(), 1u);
  std::map<std::string, QPDFObjectHandle> images = pages[0].getImages();
  ASSERT_EQ(images.size(), 1u);
  QPDFObjectHandle stream = images.begin()->second;
  QPDFObjectHandle dict = stream.getDict();
  EXPECT_EQ(dict.getKey("/Width").getIntValue(), 1440);
  EXPECT_EQ(dict.getKey("/Height").getIntValue(), 1080);
  QPDFObjectHandle filter = dict.getKey("/Filter");
  // Filters in an array are undone from first to last, so the image's own coding is the last
  // entry.
  std::string filter_name = filter.isArray() ? filter.getArrayItem(filter.getArrayNItems() - 1).getName() : filter.getName();
  EXPECT_EQ(filter_name, "/DCTDecode");
  // With any lossless transport encoding taken off, the DCT data is the prepared JPEG.
  std::shared_ptr<Buffer> data =
      filter.isArray() ? stream.getStreamData(qpdf_dl_generalized) : stream.getRawStreamData();
  std::vector<unsigned char> embedded(data->getBuffer(), data->getBuffer() + data->getSize());
  EXPECT_TRUE(embedded == photo.jpeg) << "embedded " << embedded.size() << " bytes, prepared " << photo.jpeg.size();

  ImagePlacements placements;
  pages[0].parseContents(&placements);
  ASSERT_EQ(placements.placed.size(), 1u);
  const auto& m = placements.placed[0].ctm;
  // The unit square of the image maps onto its box, 90 x 67.5 mm.
  const double k = 72.0 / 25.4;
  double left = (14 + 57 - 45) * k, width = 90 * k, height = 67.5 * k;
  // PDF measures upwards from the bottom edge: 297 - 82.25 - 67.5 = 147.25 mm, about 417.4 points.
  double bottom = a4_height_pt - (16 + 100 - 33.75) * k - height;
  EXPECT_NEAR(m[1], 0, 1e-6);
  EXPECT_NEAR(m[2], 0, 1e-6);
  EXPECT_NEAR(std::abs(m[0]), width, 0.01);
  EXPECT_NEAR(std::abs(m[3]), height, 0.01);
  // A negative scale puts the matrix origin on the opposite edge, so the smaller of the two ends
  // is compared.
  EXPECT_NEAR(std::min(m[4], m[4] + m[0]), left, 0.01);
  EXPECT_NEAR(std::min(m[5], m[5] + m[3]), bottom, 0.01);
}

}  // namespace
