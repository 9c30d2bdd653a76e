// The settings file as the window reads and writes it.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "support/fifo_fixtures.h"
#include "support/file_lines.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

// The saved contractor and check box lag one run behind the window: both are set before the first
// run, yet its write still holds empty texts, and they reach the file with the second run.
TEST_F(WindowTest, FirstWriteStoresEmptyTextsAndTheNextOneWhatThePreviousJobCaptured) {
  const fs::path project = dir.mkdir("現場");
  auto job = std::make_shared<GatedJob>();
  job->photos = 0;
  MainWindow& w = window(job);
  w.load_data();  // no settings file yet
  EXPECT_EQ(text(ui().sekousya_entry->text()), "");
  EXPECT_FALSE(ui().shoot_date_check->isChecked());
  choose(project);
  ui().sekousya_entry->setText("山田建設");
  ui().shoot_date_check->setChecked(true);
  ui().dropdown->setCurrentIndex(0);
  // QComboBox sends activated for a user's choice, not for setCurrentIndex, so the test sends it
  // itself to start the first run.
  emit ui().dropdown->activated(0);
  wait_for_jobs(1);
  const std::string parent = chooser_text(dir.path());
  // The start folder is the parent of the chosen one and is there from the first write. The check
  // box is an empty text here, not false, and becomes a JSON true in the next write.
  EXPECT_EQ(read_text_file(settings_path()), "{\n    \"current_init_dir\": \"" + parent +
                                            "\",\n    \"sekousya_entry\": \"\",\n    \"shoot_date_check\": \"\"\n}");

  w.on_button_click(RunKind::create);
  wait_for_jobs(2);
  EXPECT_EQ(read_text_file(settings_path()), "{\n    \"current_init_dir\": \"" + parent +
                                            "\",\n    \"sekousya_entry\": \"山田建設\",\n    \"shoot_date_check\": true\n}");
}

TEST_F(WindowTest, SettingsReadTakesStartFolderContractorAndCheckBoxAndKeepsExtraKeys) {
  dir.write("工事写真台帳設定.txt",
            R"({"theme": "dark", "current_init_dir": "/srv/写真", "sekousya_entry": "田中組", "shoot_date_check": true, "zoom": [1, 2]})");
  MainWindow& w = window(std::make_shared<GatedJob>());
  w.load_data();
  EXPECT_EQ(w.state().current_init_dir, "/srv/写真");
  EXPECT_EQ(text(ui().sekousya_entry->text()), "田中組");
  EXPECT_TRUE(ui().shoot_date_check->isChecked());
  ui().btn_select->click();  // cancelled, but the chooser started where the settings said
  EXPECT_EQ(text(platform.chooser_starts.back()), "/srv/写真");

  w.save_data();
  // The one-line input comes back indented by four spaces, but its keys keep their places: theme
  // stays first and zoom last.
  EXPECT_EQ(read_text_file(settings_path()),
            "{\n    \"theme\": \"dark\",\n    \"current_init_dir\": \"/srv/写真\",\n    \"sekousya_entry\": "
            "\"田中組\",\n    \"shoot_date_check\": true,\n    \"zoom\": [\n        1,\n        2\n    ]\n}");
}

// Without current_init_dir the file's content still becomes the record but is not shown: 田中組 is in
// app_state while the contractor field stays empty.
TEST_F(WindowTest, SettingsWithoutStartFolderReplaceTheRecordAndSetNothingElse) {
  dir.write("工事写真台帳設定.txt", R"({"sekousya_entry": "田中組"})");
  const fs::path project = dir.mkdir("現場");
  MainWindow& w = window(std::make_shared<GatedJob>());
  w.load_data();
  EXPECT_EQ(text(ui().sekousya_entry->text()), "");
  EXPECT_EQ(w.state().app_state.dump(), R"({"sekousya_entry":"田中組"})");
  w.state().current_init_dir = "";
  // The next write adds the start folder at the end.
  platform.folders.push_back(qs(text(project)));
  ui().btn_select->click();
  w.save_data();
  // Compared as text, so key order counts. No shoot_date_check is filled in.
  EXPECT_EQ(w.state().app_state.dump(), R"({"sekousya_entry":"田中組","current_init_dir":")" + chooser_text(dir.path()) + "\"}");
}

// Three ways to be unusable: text that does not parse, valid JSON whose top is an array, and an
// object behind a UTF-8 byte order mark.
TEST_F(WindowTest, UnusableSettingsFileChangesNothing) {
  for (const char* content : {"{ not json", "[\"current_init_dir\", \"/x\"]", "\xEF\xBB\xBF{\"sekousya_entry\": \"x\"}"}) {
    SCOPED_TRACE(content);
    dir.write("工事写真台帳設定.txt", content);
    MainWindow& w = window();
    // Typed before loading, since an empty field could not show whether load_data left it alone or
    // cleared it.
    ui().sekousya_entry->setText("そのまま");
    w.load_data();
    EXPECT_EQ(text(ui().sekousya_entry->text()), "そのまま");
    EXPECT_EQ(w.state().current_init_dir, "");
    EXPECT_EQ(w.state().app_state, default_app_state());
  }
}

// Opening a FIFO for reading normally blocks until a writer opens it, so a failure here would show
// as a hang.
TEST_F(WindowTest, SettingsFileThatIsAFifoDoesNotKeepTheWindowFromAppearing) {
  if (!make_fifo(settings_path())) GTEST_SKIP() << "no FIFOs here";
  MainWindow& w = window();
  w.load_data();  // before, this waited for a writer forever
  EXPECT_EQ(w.state().app_state, default_app_state());
  EXPECT_EQ(w.state().current_init_dir, "");
}

// A settings file that is a link is replaced by a file of its own, never written through.
TEST_F(WindowTest, SettingsFileThatIsALinkIsReplacedNotWrittenThrough) {
  const fs::path project = dir.mkdir("現場");
  const std::string content = "{\"current_init_dir\": \"\", \"sekousya_entry\": \"外\"}";
  const fs::path outside = dir.write("外/victim.txt", content);
  fs::create_symlink(outside, settings_path());
  auto job = std::make_shared<GatedJob>();
  job->photos = 0;
  MainWindow& w = window(job);
  w.load_data();  // reading through it is harmless
  EXPECT_EQ(text(ui().sekousya_entry->text()), "外");
  choose(project);
  w.on_button_click(RunKind::create);
  wait_for_jobs(1);
  EXPECT_EQ(read_file(outside), content);
  EXPECT_FALSE(fs::is_symlink(settings_path()));
  // Rules out that the link was merely removed, which would satisfy the two checks above as well.
  EXPECT_NE(read_file(settings_path()).find("\"current_init_dir\""), std::string::npos);
}
