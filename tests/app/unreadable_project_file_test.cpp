// A project file broken by hand after the folder was chosen: every writer of the window leaves
// its bytes as they are and says why, instead of replacing it with what it knows.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "app/photo_view.h"
#include "project/project_file.h"
#include "support/delivery_fixtures.h"
#include "support/temp_dir.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

namespace {

// The user's file: project data, a key of the user's own and an entry.
std::string project_text(const std::string& third_line) {
  return "{\n"
         "    \"工事番号\": \"R6-1\",\n" +
         third_line +
         "\n"
         "    \"利用者のメモ\": \"消さないでください\",\n"
         "    \"写真情報\": {\"01_基礎/a.jpg\": {\"提出頻度写真\": true}}\n"
         "}";
}

struct Unreadable {
  const char* what;
  std::string bytes;
  std::string reason;
};

std::vector<Unreadable> unreadable_files() {
  std::string deep = "{\"利用者のメモ\": ";
  deep += std::string(100000, '[') + std::string(100000, ']') + "}";
  std::string large = project_text("    \"施工者\": \"" + std::string(17u << 20, 'x') + "\",");
  return {
      {"a stray comma", project_text("    \"施工者\": \"山田建設\",,"), "ファイルがJSONとして読めません（3行目 19文字目）"},
      {"invalid UTF-8", project_text("    \"施工者\": \"山田\xff\","), "UTF-8 ではない文字があります（3行目）"},
      {"an array", "[{\"工事番号\": \"R6-1\"}]", "ファイルの最上位がJSONのオブジェクトではありません"},
      {"nesting 100,000", deep, "入れ子が深すぎます（64段まで）"},
      {"a 30-digit number", project_text("    \"施工者\": 123456789012345678901234567890,"),
       "数値が大きすぎます（3行目 12文字目）"},
      {"17 MiB", large, "ファイルが大きすぎます（16 MiB まで）"},
  };
}

class UnreadableProjectFileTest : public WindowTest {
 protected:
  UnreadableProjectFileTest() : project(dir.mkdir("現場")), file(project / u8(project_file_name)) {
    make_delivery_photo(project / u8("01_基礎/a.jpg"), shaded(1));
  }
  std::string status() const { return text(ui().status_lbl_label->text()); }
  std::string last_dialog() const { return platform.dialogs.empty() ? "" : platform.dialogs.back().text; }

  fs::path project;
  fs::path file;
};

}  // namespace

TEST_F(UnreadableProjectFileTest, NoWriterReplacesItAndEachSaysWhy) {
  for (const Unreadable& c : unreadable_files()) {
    SCOPED_TRACE(c.what);
    const std::string refusal = "工事写真台帳情報.txt を読めないため、書き込みませんでした: " + c.reason;
    write_file_at(file, project_text("    \"施工者\": \"山田建設\","));
    window();
    choose(project);
    MainWindow::find_menu_entry(ui().menu_tool, qs("写真一覧…"))->trigger();
    auto* view = window_->findChild<PhotoView*>("photo_view");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(wait_until([view] { return !view->findings_running(); }));
    ASSERT_TRUE(view->select_photo("01_基礎/a.jpg"));
    ASSERT_TRUE(wait_until([view] { return !view->details_pending(); }));
    const int before = jobs_ended;
    ui().dropdown->setCurrentIndex(0);  // [一括作成]: a count run, which enables the create button
    emit ui().dropdown->activated(0);
    wait_for_jobs(before + 1);

    write_file_at(file, c.bytes);
    // The photo view: the reason beside the fields, the tick still on screen.
    auto* representative = view->findChild<QCheckBox*>("photo_representative");
    representative->click();
    EXPECT_EQ(text(view->findChild<QLabel*>("photo_save_message")->text()), refusal);
    EXPECT_TRUE(representative->isChecked());
    EXPECT_TRUE(read_file(file) == c.bytes) << "the view's edit";

    // A count run and a create run: the error box and the status bar.
    for (const char* writer : {"count", "create"}) {
      const int ended = jobs_ended;
      if (std::string(writer) == "count") {
        emit ui().dropdown->activated(0);
      } else {
        ASSERT_TRUE(ui().btn_create->isEnabled());
        ui().btn_create->click();
      }
      wait_for_jobs(ended + 1);
      EXPECT_EQ(last_dialog(), refusal) << writer;
      EXPECT_EQ(status(), refusal) << writer;
      EXPECT_TRUE(read_file(file) == c.bytes) << writer;
    }
    EXPECT_FALSE(fs::exists(project / u8("工事写真台帳(現場).pdf")));

    // The renaming: no photo renamed, since entries could not follow.
    platform.answers.push_back(true);
    run_entry(ui().menu_tool, "ファイル名に撮影日時を付加");
    EXPECT_EQ(last_dialog(), "工事写真台帳情報.txt に書き込めないため、ファイル名を変更しませんでした: " + refusal);
    EXPECT_TRUE(fs::exists(project / u8("01_基礎/a.jpg")));
    EXPECT_TRUE(read_file(file) == c.bytes) << "the renaming";
    EXPECT_EQ(names_in(project), (std::vector<std::string>{"01_基礎", project_file_name}));
  }
}
