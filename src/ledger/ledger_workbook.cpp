#include "ledger/ledger_workbook.h"

#include <xlsxwriter.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string_view>
#include <stdexcept>
#include <system_error>
#include <tuple>

#include "ledger/drawing.h"
#include "ledger/sheet_grid.h"
#include "ledger/sheet_names.h"
#include "photo/prepared_photo.h"
#include "platform/folder_entries.h"
#include "platform/path_text.h"
#include "platform/system_reason.h"
#include "platform/temporary_file.h"
#include "text/utf8.h"

namespace fs = std::filesystem;

namespace {

// The ledger's font, as Excel names it.
constexpr const char* font_name = "MS ゴシック";
constexpr double normal_font_size = 10.5;
constexpr double inch_mm = 25.4;
// Room left below and right of the pages' rows and columns, so that a row or column rounded
// a pixel larger still prints on its page.
constexpr double print_slack_mm = 3;
constexpr lxw_row_t max_rows = 1048576;

// The one place libxlsxwriter's status codes become failures.
void check(lxw_error error, const char* what) {
  if (error != LXW_NO_ERROR) throw std::runtime_error(std::string(what) + "（" + lxw_strerror(error) + "）");
}

constexpr std::string_view work_prefix = "photo-ledger-xlsx-";

bool holds_temporary_file(const fs::path& folder) {
  std::error_code ec;
  for (const fs::directory_entry& entry : folder_entries(folder, ec))
    if (is_temporary_file_name(entry.path().filename())) return true;
  return false;
}

// Work folders of runs that ended without removing theirs (a killed run, a window closed while
// it ran): a live run holds a locked file of ours in its folder from its first moment on; a
// folder without one that has not changed for a minute is no live run's.
void remove_abandoned_work_folders(const fs::path& base) {
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  for (const fs::directory_entry& entry : folder_entries(base, ec)) {
    const fs::path folder = entry.path();
    if (!utf8_of(folder.filename()).starts_with(work_prefix) || !entry.is_directory(ec) || entry.is_symlink(ec))
      continue;
    remove_abandoned_temporary_files(folder);
    if (holds_temporary_file(folder)) continue;
    const auto changed = fs::last_write_time(folder, ec);
    if (ec || now - changed < std::chrono::minutes(1)) continue;
    fs::remove_all(folder, ec);
  }
}

// A folder of our own under the system's temporary folder: the workbook's parts and the photos
// it takes wait there, never in the project folder.
fs::path create_work_folder() {
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) throw std::runtime_error("一時フォルダが見つかりません: " + system_reason(ec));
  remove_abandoned_work_folders(base);
  std::mt19937_64 generator{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate =
        base / path_of_utf8(std::string(work_prefix) + std::to_string(generator() % 1000000000000ULL));
    if (fs::create_directory(candidate, ec)) return candidate;
    if (ec) throw std::runtime_error("Excelの作業フォルダを作成できません: " + utf8_of(candidate) + ": " + system_reason(ec));
  }
  throw std::runtime_error("Excelの作業フォルダに使える名前がありません: " + utf8_of(base));
}

// The workbook's Normal style in the ledger's font at 10.5 pt, whose half-width digit is 7 pixels
// at 96 dpi exactly: Excel and LibreOffice both size columns in that digit's width, and with the
// default Calibri each rounds it its own way (Excel to 7 pixels, LibreOffice not at all), so the
// same columns would print 6 % wider in one of them. libxlsxwriter has no call for this; its
// first format is the Normal style's.
void use_ledger_font_by_default(lxw_workbook* book) {
  lxw_format* normal = STAILQ_FIRST(book->formats);
  if (!normal) throw std::runtime_error("Excelの標準の書式が見つかりません");
  format_set_font_name(normal, font_name);
  format_set_font_size(normal, normal_font_size);
}

lxw_format_alignments horizontal(Align align) {
  switch (align) {
    case Align::centre:
      return LXW_ALIGN_CENTER;
    case Align::right:
      return LXW_ALIGN_RIGHT;
    case Align::left:
      break;
  }
  return LXW_ALIGN_LEFT;
}

}  // namespace

struct LedgerWorkbook::Impl {
  fs::path xlsx_path;
  fs::path work;
  std::optional<TemporaryFile> live;  // held in `work` while this run lives
  std::string work_text;  // as libxlsxwriter keeps a pointer to it
  LedgerLayout layout;
  SheetColumns columns;
  lxw_workbook* book = nullptr;
  SheetNames names;

  // The sheet in hand.
  lxw_worksheet* sheet = nullptr;
  std::string group;  // its group's display work type
  lxw_row_t next_row = 0;
  int pages = 0;
  std::vector<lxw_row_t> breaks;

  // The page in hand.
  std::optional<TitlePageContents> title;
  std::vector<SlotContents> slots;
  struct PagePhoto {
    std::string path;  // the JPEG waiting in the work folder
    std::string name;  // the photo's own file name, the image's description
    int width = 0, height = 0;
  };
  std::vector<PagePhoto> photos;  // of the page's slots
  int photo_number = 0;

  // Font size (hundredths of a point), alignment, shrinking and borders name a cell format.
  std::map<std::tuple<int, int, bool, int>, lxw_format*> formats;

  lxw_format* format(double size, Align align, bool shrink, std::uint8_t borders) {
    const auto key = std::make_tuple(static_cast<int>(std::lround(size * 100)), static_cast<int>(align), shrink,
                                     static_cast<int>(borders));
    if (auto found = formats.find(key); found != formats.end()) return found->second;
    lxw_format* f = workbook_add_format(book);
    if (!f) throw std::runtime_error("Excelの書式を作成できません");
    format_set_font_name(f, font_name);
    format_set_font_size(f, size);
    format_set_align(f, horizontal(align));
    format_set_align(f, LXW_ALIGN_VERTICAL_BOTTOM);
    if (shrink) format_set_shrink(f);
    if (borders & border_top) format_set_top(f, LXW_BORDER_THIN);
    if (borders & border_bottom) format_set_bottom(f, LXW_BORDER_THIN);
    if (borders & border_left) format_set_left(f, LXW_BORDER_THIN);
    if (borders & border_right) format_set_right(f, LXW_BORDER_THIN);
    formats.emplace(key, f);
    return f;
  }

  void finish_sheet() {
    if (!sheet) return;
    if (breaks.size() > 1) {
      // A break after every page but the last, the list ending in 0.
      std::vector<lxw_row_t> list(breaks.begin(), breaks.end() - 1);
      list.push_back(0);
      check(worksheet_set_h_pagebreaks(sheet, list.data()), "Excelの改ページを設定できません");
    }
    if (next_row > 0)
      check(worksheet_print_area(sheet, 0, 0, next_row - 1, static_cast<lxw_col_t>(columns.widths_px.size() - 1)),
            "Excelの印刷範囲を設定できません");
    sheet = nullptr;
  }

  void open_sheet(const std::string& display_kousyu) {
    finish_sheet();
    group = display_kousyu;
    const std::string name = names.next(display_kousyu);
    sheet = workbook_add_worksheet(book, name.c_str());
    if (!sheet) throw std::runtime_error("Excelのシートを作成できません: " + name);
    next_row = 0;
    pages = 0;
    breaks.clear();

    worksheet_set_paper(sheet, 9);  // A4
    if (layout.orientation == Orientation::landscape) worksheet_set_landscape(sheet);
    else worksheet_set_portrait(sheet);
    worksheet_set_print_scale(sheet, 100);
    const double left = columns.left_mm, top = sheet_top_mm(layout);
    const double width = columns.edges_px.back() / grid_px_per_mm;
    worksheet_set_margins(sheet, left / inch_mm,
                          std::max(0.0, layout.page_width_mm() - left - width - print_slack_mm) / inch_mm,
                          top / inch_mm, std::max(0.0, bottom_margin_mm()) / inch_mm);
    worksheet_set_default_row(sheet, photo_row_px(layout) * 0.75, LXW_FALSE);
    for (std::size_t c = 0; c < columns.widths_px.size(); ++c)
      check(worksheet_set_column_pixels(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                        static_cast<uint32_t>(columns.widths_px[c]), nullptr),
            "Excelの列幅を設定できません");
  }

  // Below the lowest thing a page draws: the title page's frame or the page label.
  double bottom_margin_mm() const {
    const TitlePageGeometry& t = layout.title_page;
    const AlbumPageGeometry& a = layout.album_page;
    const double lowest = std::max(t.margin_y + t.frame.bottom, a.margin_y + a.page_label.y + 2 * a.page_label.size *
                                                                                        line_pitch_per_pt);
    return layout.page_height_mm() - lowest - print_slack_mm;
  }

  void write_page(const PageGrid& grid) {
    if (!sheet) open_sheet(group);
    if (pages == pages_per_sheet) open_sheet(group);
    const lxw_row_t first = next_row;
    const auto rows = static_cast<lxw_row_t>(grid.row_heights_px.size());
    if (first + rows > max_rows) throw std::runtime_error("Excelのシートの行数を超えました");
    for (lxw_row_t r = 0; r < rows; ++r) {
      const lxw_row_t row = first + r;
      const int row_index = static_cast<int>(r);
      check(worksheet_set_row_pixels(sheet, row, static_cast<uint32_t>(grid.row_heights_px[r]), nullptr),
            "Excelの行の高さを設定できません");
      std::vector<const GridText*> texts(static_cast<std::size_t>(grid.columns), nullptr);
      for (const GridText& t : grid.texts) {
        if (t.row != row_index) continue;
        texts[static_cast<std::size_t>(t.first_col)] = &t;
        if (t.last_col > t.first_col)
          check(worksheet_merge_range(sheet, row, static_cast<lxw_col_t>(t.first_col), row,
                                      static_cast<lxw_col_t>(t.last_col), "", format(t.size, t.align, t.shrink, 0)),
                "Excelのセルを結合できません");
      }
      // Every cell of a merged text carries its own borders; the first its text as well.
      for (int c = 0; c < grid.columns; ++c) {
        const std::uint8_t borders = grid.border_at(row_index, c);
        const auto col = static_cast<lxw_col_t>(c);
        if (const GridText* t = texts[static_cast<std::size_t>(c)]) {
          check(worksheet_write_string(sheet, row, col, t->text.c_str(), format(t->size, t->align, t->shrink, borders)),
                "Excelに文字を書き込めません");
        } else if (borders) {
          check(worksheet_write_blank(sheet, row, col, format(11, Align::left, false, borders)),
                "Excelに罫線を書き込めません");
        }
      }
    }
    for (const GridPhoto& p : grid.photos) {
      const PagePhoto& photo = photos.at(static_cast<std::size_t>(p.slot));
      lxw_image_options options{};
      options.x_offset = p.x_offset_px;
      options.y_offset = p.y_offset_px;
      // The prepared JPEG says no resolution, which libxlsxwriter takes as 96 dpi.
      options.x_scale = p.width_px / photo.width;
      options.y_scale = p.height_px / photo.height;
      options.object_position = LXW_OBJECT_MOVE_AND_SIZE;
      options.description = const_cast<char*>(photo.name.c_str());
      check(worksheet_insert_image_opt(sheet, first + static_cast<lxw_row_t>(p.row), static_cast<lxw_col_t>(p.col),
                                       photo.path.c_str(), &options),
            "Excelに写真を入れられません");
    }
    next_row = first + rows;
    breaks.push_back(next_row);
    ++pages;
  }

  void close_book() {
    if (!book) return;
    lxw_workbook* b = book;
    book = nullptr;
    sheet = nullptr;
    lxw_workbook_free(b);
  }

  void remove_work() {
    live.reset();
    if (work.empty()) return;
    std::error_code ignored;
    fs::remove_all(work, ignored);
    work.clear();
  }
};

LedgerWorkbook::LedgerWorkbook(const fs::path& xlsx_path, const DocumentInfo& info, const LedgerLayout& layout)
    : impl_(std::make_unique<Impl>()) {
  Impl& w = *impl_;
  w.xlsx_path = xlsx_path;
  w.layout = layout;
  w.columns = sheet_columns(layout);
  w.work = create_work_folder();
  try {
    w.live.emplace(w.work);
  } catch (const std::exception& e) {
    w.remove_work();
    throw std::runtime_error(std::string("Excelの作業フォルダに書き込めません: ") + e.what());
  }
  w.work_text = utf8_of(w.work);
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = w.work_text.data();
  options.use_zip64 = LXW_TRUE;
  const std::string book_path = utf8_of(w.work / "ledger.xlsx");
  w.book = workbook_new_opt(book_path.c_str(), &options);
  if (!w.book) {
    w.remove_work();
    throw std::runtime_error("Excelの台帳を作成できません: " + book_path);
  }
  use_ledger_font_by_default(w.book);
  const std::string title = valid_utf8(info.title), subject = valid_utf8(info.subject),
                    author = valid_utf8(info.author), keywords = valid_utf8(info.keywords),
                    comments = valid_utf8(info.creator);
  lxw_doc_properties properties{};
  properties.title = const_cast<char*>(title.c_str());
  properties.subject = const_cast<char*>(subject.c_str());
  properties.author = const_cast<char*>(author.c_str());
  properties.keywords = const_cast<char*>(keywords.c_str());
  properties.comments = const_cast<char*>(comments.c_str());
  check(workbook_set_properties(w.book, &properties), "Excelの文書情報を設定できません");
}

LedgerWorkbook::~LedgerWorkbook() { discard(); }

void LedgerWorkbook::discard() {
  impl_->close_book();
  impl_->remove_work();
}

void LedgerWorkbook::title_page(const PlannedTitlePage& page, const TitlePageContents& contents) {
  impl_->open_sheet(page.display_kousyu);
  impl_->title = contents;
}

void LedgerWorkbook::album_slot(const SlotContents& contents, const PreparedPhoto& photo,
                                const std::string& photo_name) {
  Impl& w = *impl_;
  // The JPEG as prepared, as a file: libxlsxwriter reads it again only when the workbook closes.
  const fs::path file = w.work / ("photo" + std::to_string(++w.photo_number) + ".jpg");
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(photo.jpeg.data()), static_cast<std::streamsize>(photo.jpeg.size()));
  out.close();
  if (!out) throw std::runtime_error("Excelに入れる写真を一時フォルダに書き込めません: " + utf8_of(file));
  w.slots.push_back(contents);
  w.photos.push_back({utf8_of(file), valid_utf8(photo_name), photo.width, photo.height});
}

void LedgerWorkbook::page_end() {
  Impl& w = *impl_;
  if (w.title) {
    w.write_page(title_page_grid(w.layout, w.columns, *w.title));
  } else if (!w.slots.empty()) {
    w.write_page(album_page_grid(w.layout, w.columns, w.slots));
  }
  w.title.reset();
  w.slots.clear();
  w.photos.clear();
}

void LedgerWorkbook::save() {
  Impl& w = *impl_;
  w.finish_sheet();
  lxw_workbook* book = w.book;
  w.book = nullptr;
  const lxw_error closed = workbook_close(book);
  if (closed != LXW_NO_ERROR) {
    discard();
    throw std::runtime_error(std::string("Excelの台帳を作成できません（") + lxw_strerror(closed) + "）");
  }
  try {
    // Beside the target under a name of our own, then one rename onto it.
    TemporaryFile target(w.xlsx_path.parent_path());
    std::ifstream in(w.work / "ledger.xlsx", std::ios::binary);
    std::vector<char> buffer(1 << 20);
    while (in) {
      in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      if (in.gcount() > 0) target.write(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())));
    }
    if (in.bad()) throw std::runtime_error("Excelの台帳を一時フォルダから読めません");
    target.move_onto(w.xlsx_path);
  } catch (const std::system_error& e) {
    discard();
    throw std::runtime_error("書き込みに失敗しました: " + system_reason(e.code()));
  } catch (...) {
    discard();
    throw;
  }
  w.remove_work();
}
