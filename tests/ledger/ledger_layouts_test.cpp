// Every layout a ledger can take, built for real: how many album pages a group fills, and on
// each page every photo inside its cell and every word inside the box it belongs to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger/layout_choice.h"
#include "ledger/ledger_job.h"
#include "project/project_file.h"
#include "support/jpeg_fixtures.h"
#include "support/pdf_reading.h"
#include "support/photo_fixtures.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct LayoutCase {
  const char* name;
  int per_page;
  bool landscape;
};
constexpr LayoutCase layout_cases[] = {
    {"A4縦 3枚", 3, false}, {"A4縦 2枚", 2, false}, {"A4縦 6枚", 6, false}, {"A4横 2枚", 2, true}};

// A box in points from the page's top-left corner.
struct PtBox {
  double left, top, right, bottom;
};

PtBox on_page(const Box& b, double margin_x, double margin_y) {
  return {(margin_x + b.left) * pt_per_mm, (margin_y + b.top) * pt_per_mm, (margin_x + b.right) * pt_per_mm,
          (margin_y + b.bottom) * pt_per_mm};
}

template <class Inner>
bool inside(const Inner& in, const PtBox& box, double tolerance = 0.3) {
  return in.left >= box.left - tolerance && in.right <= box.right + tolerance && in.top >= box.top - tolerance &&
         in.bottom <= box.bottom + tolerance;
}

// A long construction name and place, and a work content long enough to wrap in every memo box.
const std::string kouji_mei = "市道1号線（北区本町二丁目～南区中央一丁目）舗装補修工事";
const std::string kouji_kasyo =
    "北区本町二丁目から南区中央一丁目までの市道1号線及び県道45号線の交差点付近一帯とその周辺の歩道部分";
const std::string content_folder = "01_舗装工/表層工アスファルト舗装（密粒度As20）敷均し・転圧状況";

class LedgerLayouts : public ::testing::Test {
 protected:
  TempDir tmp;

  // A project of one work type with `n` photos of four shapes, each with a shoot date.
  fs::path project_with(const std::string& name, int n) {
    const fs::path project = tmp.mkdir(name);
    const int sizes[][2] = {{120, 90}, {90, 120}, {160, 90}, {100, 100}};
    const JpegOptions dated{90, exif_app1(ExifSpec({}, 0, "2024:05:01 09:30:00"))};
    for (int i = 0; i < n; ++i)
      make_jpeg(project / u8(content_folder + "/" + std::to_string(i + 10) + ".jpg"), sizes[i % 4][0], sizes[i % 4][1],
                dated);
    return project;
  }

  LedgerOutcome run(RunKind kind, const fs::path& project, const LedgerLayout& layout) {
    LedgerRequest r;
    r.kind = kind;
    r.project_folder = project;
    r.memory_file_name = project / u8(project_file_name);
    r.kouji_mei = kouji_mei;
    r.entries.kouji_mei = kouji_mei;
    r.entries.kouji_kasyo = kouji_kasyo;
    r.shoot_date = true;
    r.layout = layout;
    RecordingHost host;
    return create_file_list(r, host);
  }
};

}  // namespace

TEST_F(LedgerLayouts, EachPagesAGroupByItsSlotsAndKeepsPhotosAndWordsInTheirBoxes) {
  int made = 0;
  for (const LayoutCase& c : layout_cases) {
    SCOPED_TRACE(c.name);
    const LedgerLayout* found = ledger_layout_named(c.name);
    ASSERT_NE(found, nullptr);
    const LedgerLayout& layout = *found;
    ASSERT_EQ(layout.slots_per_page(), c.per_page);

    const int k = c.per_page;
    for (int n : {1, k, k + 1}) {
      const LedgerOutcome counted = run(RunKind::count, project_with("p" + std::to_string(++made), n), layout);
      EXPECT_EQ(counted.title_page_count, 1) << n;
      EXPECT_EQ(counted.page_count, n > k ? 2 : 1) << n;
    }

    const LedgerOutcome built = run(RunKind::create, project_with("p" + std::to_string(++made), k + 1), layout);
    ASSERT_EQ(built.end, End::done) << built.text;
    const fs::path& pdf = built.pdf_path;
    ASSERT_EQ(pdf_page_count(pdf), 3);
    const double width = (c.landscape ? 297 : 210) * pt_per_mm, height = (c.landscape ? 210 : 297) * pt_per_mm;

    const TitlePageGeometry& title = layout.title_page;
    const PtBox frame = on_page(title.frame, title.margin_x, title.margin_y);
    EXPECT_NEAR(pdf_page_width(pdf, 0), width, 0.01);
    EXPECT_NEAR(pdf_page_height(pdf, 0), height, 0.01);
    for (const PdfTextBox& word : pdf_text_boxes(pdf, 0)) EXPECT_TRUE(inside(word, frame)) << "title page: " << word.text;

    const AlbumPageGeometry& album = layout.album_page;
    const std::vector<SlotGeometry>& slots = album.page_slots;
    const double content_width = album.header.max_width;
    double slots_top = 1e9, slots_bottom = 0;
    for (const SlotGeometry& s : slots) {
      slots_top = std::min(slots_top, s.number_column.top);
      slots_bottom = std::max(slots_bottom, s.memo.box.bottom);
    }
    // Every word belongs to a number column, a memo box (its footer included), the header line
    // above the slots or the page label below them.
    std::vector<PtBox> boxes = {on_page({0, -6, content_width, slots_top}, album.margin_x, album.margin_y),
                                on_page({0, slots_bottom, content_width, height / pt_per_mm - album.margin_y},
                                        album.margin_x, album.margin_y)};
    for (const SlotGeometry& s : slots) {
      boxes.push_back(on_page(s.number_column, album.margin_x, album.margin_y));
      boxes.push_back(on_page(s.memo.box, album.margin_x, album.margin_y));
    }
    for (int page = 1; page <= 2; ++page) {
      SCOPED_TRACE("album page " + std::to_string(page));
      EXPECT_NEAR(pdf_page_width(pdf, page), width, 0.01);
      const std::vector<PdfImageBox> images = pdf_image_boxes(pdf, page);
      ASSERT_EQ(images.size(), static_cast<std::size_t>(page == 1 ? k : 1));
      for (std::size_t i = 0; i < images.size(); ++i) {
        // Inside the cell less 2 mm a side, and filling that box one way.
        const PhotoCell& cell = slots[i].photo;
        const PtBox box = on_page({cell.cell.left + 2, cell.cell.top + 2, cell.cell.right - 2, cell.cell.bottom - 2},
                                  album.margin_x, album.margin_y);
        EXPECT_TRUE(inside(images[i], box, 0.01)) << "photo " << i;
        const double w = images[i].right - images[i].left, h = images[i].bottom - images[i].top;
        EXPECT_TRUE(std::abs(w - (box.right - box.left)) < 0.01 || std::abs(h - (box.bottom - box.top)) < 0.01)
            << "photo " << i << ": " << w << " x " << h;
      }
      const std::vector<PdfTextBox> words = pdf_text_boxes(pdf, page);
      for (const PdfTextBox& word : words) {
        bool placed = false;
        for (const PtBox& box : boxes) placed = placed || inside(word, box);
        EXPECT_TRUE(placed) << word.text << " at " << word.left << ", " << word.top;
      }
      // The memo wraps within its box's columns rather than being dropped.
      EXPECT_FALSE(boxes_with_text(words, "[施工内容]").empty());
      const std::vector<PdfTextBox> label = boxes_with_text(words, "page");
      ASSERT_EQ(label.size(), 1u);
      EXPECT_NEAR(label[0].right, (album.margin_x + content_width) * pt_per_mm, 0.5);
    }
  }
}

// A memo line holds as many half-width characters as the box's width less 4 mm, and the box
// as many lines as its height less 8 mm: today's 40 and 20 among them.
TEST(LedgerLayoutsMemo, EveryMemoBoxHoldsTheLinesItsSizeGives) {
  struct Case {
    const char* name;
    int columns, rows;
  } cases[] = {{"A4縦 3枚", 40, 20}, {"A4縦 2枚", 23, 32}, {"A4縦 6枚", 60, 8}, {"A4横 2枚", 72, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const SlotGeometry& slot : ledger_layout_named(c.name)->album_page.page_slots) {
      EXPECT_EQ(slot.memo.columns, c.columns);
      EXPECT_EQ(slot.memo.rows, c.rows);
    }
  }
}

// Full-width letters, digits and spaces read as half-width; anything else names no layout.
TEST(LedgerLayoutsChoice, NamesReadAsHalfWidthAndOthersAreRefused) {
  EXPECT_EQ(ledger_layout_named("Ａ４横　２枚"), ledger_layout_named("A4横 2枚"));
  EXPECT_EQ(ledger_layouts().front().name, "A4縦 3枚");
  EXPECT_EQ(default_ledger_layout().name, "A4縦 3枚");
  for (const char* other : {"", "A4縦3枚", "a4縦 3枚", "A4縦 4枚", " A4縦 3枚"})
    EXPECT_EQ(ledger_layout_named(other), nullptr) << other;
  EXPECT_EQ(chosen_layout(std::nullopt).name, "A4縦 3枚");
  try {
    chosen_layout("B5縦");
    ADD_FAILURE() << "no refusal";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(),
                 "「台帳の体裁」の値「B5縦」は使えません。A4縦 3枚、A4縦 2枚、A4縦 6枚、A4横 2枚のどれかにしてください。");
  }
}
