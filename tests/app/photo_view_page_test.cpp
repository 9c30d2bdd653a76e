// The photo view's page preview against the ledger itself: every page of a built ledger, as
// poppler draws it, and the preview of the same page differ by less than two levels on average.
#include "app/photo_view_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ledger/ledger_job.h"
#include "project/project_file.h"
#include "support/delivery_fixtures.h"
#include "support/jpeg_fixtures.h"
#include "support/pdf_reading.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

namespace {

class QuietHost final : public Host {
 public:
  void status(const std::string&) override {}
  bool stop_requested() override { return false; }
};

// Mean absolute difference per sample over the area both images cover.
double mean_difference(const QImage& preview, const PdfPagePixels& rendered) {
  const int width = std::min(preview.width(), rendered.width), height = std::min(preview.height(), rendered.height);
  const QImage rgb = preview.convertToFormat(QImage::Format_RGB888);
  double sum = 0;
  for (int y = 0; y < height; ++y) {
    const uchar* a = rgb.constScanLine(y);
    const unsigned char* b = &rendered.rgb[static_cast<std::size_t>(y) * rendered.width * 3];
    for (int i = 0; i < width * 3; ++i) sum += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
  }
  return sum / (static_cast<double>(width) * height * 3);
}

// Where two drawings of a page differ, in millimetres from the page's edges: left, top, right,
// bottom.
std::vector<double> difference_mm(const QImage& a, const QImage& b, double dpi) {
  int left = a.width(), top = a.height(), right = -1, bottom = -1;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) == b.pixel(x, y)) continue;
      left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
    }
  const double mm = dpi / 25.4;
  return {left / mm, top / mm, (right + 1) / mm, (bottom + 1) / mm};
}

class PhotoViewPageTest : public WindowTest {
 protected:
  PhotoViewPageTest() : project(dir.mkdir("市道1号線")) {
    for (const char* photo : {"01_基礎/01_掘削/a.jpg", "01_基礎/01_掘削/b.jpg", "01_基礎/02_配筋/c.jpg",
                              "01_基礎/02_配筋/d.jpg", "02_躯体/e.jpg", "02_躯体/f.jpg", "02_躯体/g.jpg",
                              "02_躯体/h.jpg"})
      make_jpeg(project / u8(photo), 1200, 900);
    make_jpeg(project / u8("02_躯体/tall.jpg"), 600, 900);
    // An excluded photo moves every later one up a slot; a title goes into the memo box.
    write_file_at(project / u8(project_file_name), R"({"写真情報": {"02_躯体/f.jpg": {"除外": true},
        "02_躯体/g.jpg": {"写真タイトル": "北側の打設"}}})");
    look.entries = {"R6-12", "市道1号線", "", "東区本町", "令和6年4月1日～令和6年9月30日", "東建設"};
    look.photo_entries = project_data_of(project).photo_entries;
  }

  fs::path built_ledger(const LedgerLayout& layout = default_ledger_layout()) {
    LedgerRequest request;
    request.layout = layout;
    request.kind = RunKind::create;
    request.project_folder = project;
    request.memory_file_name = project / u8(project_file_name);
    request.kouji_mei = "市道1号線";
    request.labels = look.labels;
    request.entries = look.entries;
    request.photo_entries = look.photo_entries;
    QuietHost host;
    const LedgerOutcome outcome = create_file_list(request, host);
    EXPECT_EQ(outcome.end, End::done) << outcome.text;
    return outcome.pdf_path;
  }

  fs::path project;
  PageLook look;
};

}  // namespace

TEST_F(PhotoViewPageTest, EveryPageOfThePreviewIsTheLedgersPage) {
  for (const LedgerLayout& layout : ledger_layouts()) {
    SCOPED_TRACE(layout.name);
    const fs::path pdf = built_ledger(layout);
    ASSERT_FALSE(pdf.empty());
    const ViewModel model = view_model(project, look.photo_entries, layout);
    const int pages = pdf_page_count(pdf);
    ASSERT_EQ(model.page_count, pages);
    // Title pages, full and partial album pages, a portrait photo, an entry's title; a landscape
    // page lies landscape in the preview too.
    for (int page = 0; page < pages; ++page) {
      SCOPED_TRACE("page " + std::to_string(page));
      const QImage preview = ledger_page_image(model, page, look, 100);
      const PdfPagePixels rendered = pdf_page_pixels(pdf, page, 100);
      EXPECT_LE(std::abs(preview.width() - rendered.width), 1);
      EXPECT_LE(std::abs(preview.height() - rendered.height), 1);
      EXPECT_EQ(preview.width() > preview.height(), layout.orientation == Orientation::landscape);
      EXPECT_LT(mean_difference(preview, rendered), 2.0);
    }
  }
}

// A page drawn small, as the pane fits it, keeps every frame line: each line of the title page
// that crosses its middle at 100 dpi crosses it at 40 dpi too.
TEST_F(PhotoViewPageTest, APageDrawnSmallKeepsEveryLine) {
  const ViewModel model = view_model(project, look.photo_entries);
  const auto lines_across_the_middle = [&](double dpi) {
    const QImage page = ledger_page_image(model, 0, look, dpi).convertToFormat(QImage::Format_Grayscale8);
    const int x = page.width() * 3 / 4;  // right of the captions, left of most values
    int lines = 0;
    bool in_line = false;
    for (int y = 0; y < page.height(); ++y) {
      const bool dark = page.constScanLine(y)[x] < 160;
      if (dark && !in_line) ++lines;
      in_line = dark;
    }
    return lines;
  };
  const int full = lines_across_the_middle(100);
  EXPECT_GE(full, 5);
  EXPECT_EQ(lines_across_the_middle(40), full);
}

// The outline stands 1.5 mm outside the frames of the slot the plan gives the photo, in the
// layout the model was paged with: b is the second photo of its work type.
TEST_F(PhotoViewPageTest, TheOutlineFramesThePhotosSlotInTheModelsLayout) {
  LedgerLayout bottom_first = default_ledger_layout();
  const std::vector<SlotGeometry> today = bottom_first.album_page.page_slots;
  bottom_first.album_page.page_slots = {today[2], today[0]};  // two a page, the first at the bottom
  struct Case {
    const char* what;
    LedgerLayout layout;
    std::vector<double> outline;
  } cases[] = {
      {"today's", default_ledger_layout(), {12.5, 104.5, 198.5, 187.5}},
      {"two a page, bottom first", bottom_first, {12.5, 18.5, 198.5, 101.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ViewModel model = view_model(project, look.photo_entries, c.layout);
    ASSERT_EQ(model.photos[1].name, "b.jpg");
    ASSERT_EQ(model.photos[1].page, 1);
    const std::vector<double> found =
        difference_mm(ledger_page_image(model, 1, look, 100, 1), ledger_page_image(model, 1, look, 100), 100);
    ASSERT_EQ(found.size(), c.outline.size());
    for (std::size_t i = 0; i < found.size(); ++i) EXPECT_NEAR(found[i], c.outline[i], 0.6) << i;
  }
}
