// The workbook's sheets: their names by Excel's rules, and a group of more pages than a sheet
// holds going on in a sheet of its own; the work folders that ended runs left behind.
#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "ledger/ledger_workbook.h"
#include "ledger/page_contents.h"
#include "ledger/sheet_names.h"
#include "photo/prepared_photo.h"
#include "platform/file_times.h"
#include "platform/temporary_file.h"
#include "support/jpeg_fixtures.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::string zip_member(const fs::path& archive, const char* name) {
  int error = 0;
  zip_t* zip = zip_open(archive.string().c_str(), ZIP_RDONLY, &error);
  if (!zip) return "";
  std::string text;
  zip_stat_t stat;
  if (zip_stat(zip, name, 0, &stat) == 0) {
    text.resize(static_cast<size_t>(stat.size));
    zip_file_t* file = zip_fopen(zip, name, 0);
    if (file) {
      zip_fread(file, text.data(), stat.size);
      zip_fclose(file);
    }
  }
  zip_close(zip);
  return text;
}

size_t count_of(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(SheetNames, FollowExcelsRulesAndNeverRepeat) {
  struct Case {
    std::vector<std::string> groups;
    std::vector<std::string> names;
  };
  const std::string long_name = "とても長い工種の名前は三十一文字までで切られてその先は捨てられる";  // 32 characters
  const Case cases[] = {
      {{"基礎工", "", "躯体工", ""}, {"基礎工", "（工事名称フォルダ直下）", "躯体工", "（工事名称フォルダ直下） (2)"}},
      {{"a[1]:b*c?d/e\\f"}, {"a_1__b_c_d_e_f"}},
      {{"'引用'"}, {"_引用_"}},
      {{"Road", "ROAD", "road"}, {"Road", "ROAD (2)", "road (3)"}},
      {{"History"}, {"History (2)"}},
      {{long_name, long_name},
       {"とても長い工種の名前は三十一文字までで切られてその先は捨てられ", "とても長い工種の名前は三十一文字までで切られてその先は (2)"}},
      {{"写真😀" + std::string(28, 'x')}, {"写真😀" + std::string(27, 'x')}},  // the emoji is two units
  };
  for (const Case& c : cases) {
    SheetNames names;
    std::vector<std::string> got;
    for (const std::string& group : c.groups) got.push_back(names.next(group));
    EXPECT_EQ(got, c.names);
  }
}

TEST(LedgerWorkbook, AGroupPastAThousandPagesGoesOnInASecondSheet) {
  TempDir tmp;
  const fs::path xlsx = tmp.path() / u8("台帳.xlsx");
  const LedgerLayout& layout = default_ledger_layout();
  PreparedPhoto photo;
  photo.jpeg = make_jpeg_bytes(16, 12);
  photo.width = 16;
  photo.height = 12;
  {
    LedgerWorkbook book(xlsx, {"題", "", "", "", ""}, layout);
    TitlePageContents title;
    title.margin_x = layout.title_page.margin_x;
    title.margin_y = layout.title_page.margin_y;
    title.texts.push_back({"工事写真台帳", layout.title_page.title});
    book.title_page({"基礎", 0}, title);
    book.page_end();
    SlotContents slot;
    slot.margin_x = layout.album_page.margin_x;
    slot.margin_y = layout.album_page.margin_y;
    slot.memo = {"[工種];  基礎", layout.album_page.page_slots[0].memo.text};
    slot.photo_box = PhotoBox{30, 40, 80, 60};
    for (int page = 0; page < pages_per_sheet; ++page) {
      book.album_slot(slot, photo, "a.jpg");
      book.page_end();
    }
    book.save();
  }
  const std::string workbook = zip_member(xlsx, "xl/workbook.xml");
  EXPECT_NE(workbook.find("name=\"基礎\""), std::string::npos) << workbook;
  EXPECT_NE(workbook.find("name=\"基礎 (2)\""), std::string::npos) << workbook;
  // A break after every page but a sheet's last.
  EXPECT_EQ(count_of(zip_member(xlsx, "xl/worksheets/sheet1.xml"), "<brk "), 999u);
  EXPECT_EQ(count_of(zip_member(xlsx, "xl/worksheets/sheet2.xml"), "<brk "), 0u);
  EXPECT_EQ(count_of(zip_member(xlsx, "xl/drawings/drawing2.xml"), "<xdr:pic>"), 1u);
  EXPECT_EQ(names_in(tmp.path()), std::vector<std::string>{"台帳.xlsx"});
}

// A run that was killed, or whose window was closed, leaves its work folder in the temporary
// folder; the next workbook removes it, but never the folder of a run that lives (it holds a
// locked file there) or one just made (its file may be on the way).
TEST(LedgerWorkbook, RemovesTheWorkFoldersOfEndedRunsOnly) {
  TempDir tmp;
  // The system's temporary folder: TMPDIR on Linux, TMP (then TEMP) on Windows.
  const ScopedEnv temporary("TMPDIR", tmp.path().string()), tmp_windows("TMP", tmp.path().string()),
      temp_windows("TEMP", tmp.path().string());
  const fs::path ended = tmp.mkdir("photo-ledger-xlsx-1"), live = tmp.mkdir("photo-ledger-xlsx-2"),
                 starting = tmp.mkdir("photo-ledger-xlsx-3"), other = tmp.mkdir("photo-ledger-other");
  tmp.write("photo-ledger-xlsx-1/photo1.jpg", "x");
  tmp.write("photo-ledger-xlsx-2/photo1.jpg", "x");
  const TemporaryFile held(live);
  // Through the program's own call: MinGW's last_write_time cannot set a folder's time.
  const FileTime long_ago{std::time(nullptr) - 5 * 60, 0};
  for (const fs::path& folder : {ended, live, other}) {
    std::error_code ec;
    ASSERT_TRUE(set_modification_time(folder, long_ago, ec)) << ec.message();
  }
  {
    LedgerWorkbook book(tmp.path() / "out" / "台帳.xlsx", {}, default_ledger_layout());
    EXPECT_EQ(names_in(tmp.path()).size(), 4u);  // its own beside the two kept and `other`
  }
  EXPECT_EQ(names_in(tmp.path()),
            (std::vector<std::string>{"photo-ledger-other", "photo-ledger-xlsx-2", "photo-ledger-xlsx-3"}));
}
