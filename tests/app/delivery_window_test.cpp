// The electronic delivery from the window's ツール menu: which photos and fields it takes,
// how it ends, and that it keeps out of the way of a running job and of a closing window.
#include <gtest/gtest.h>

#include <atomic>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "support/delivery_fixtures.h"
#include "support/temp_dir.h"
#include "support/xml_reading.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

namespace {

const char* const entry = "電子納品データ作成…";

// Sets up a project with one photo in each of two work types before a window is opened. `delivery`
// is only the expected output path, beside the project and named after it; nothing is created
// there, so a test can take its absence as proof that no delivery was made.
class DeliveryWindowTest : public WindowTest {
 protected:
  DeliveryWindowTest() : project(dir.mkdir("現場")), delivery(dir.path() / u8("現場_電子納品")) {
    DeliveryPhotoSpec spec;
    for (const char* path : {"01_基礎/施工状況/a.jpg", "02_躯体/品質管理/b.jpg"}) {
      // Gives each photo a spec of its own; otherwise the byte comparison in
      // DeliversTheWorkTypeChosenInTheList could not tell one from the other.
      ++spec.shade;
      make_delivery_photo(project / u8(path), spec);
    }
  }

  MainWindow& chosen_window() {
    MainWindow& w = window();
    choose(project);
    return w;
  }
  QAction* action() const { return MainWindow::find_menu_entry(ui().menu_tool, qs(entry)); }
  void deliver() { run_entry(ui().menu_tool, entry); }
  std::string status() const { return text(ui().status_lbl_label->text()); }
  std::vector<std::string> pictures() const { return names_in(delivery / "PHOTO/PIC"); }

  fs::path project;
  fs::path delivery;
};

using Dialog = ScriptedPlatform::Dialog;

}  // namespace

TEST_F(DeliveryWindowTest, TheEntryFollowsTheRenamingEntryOnceAFolderIsChosen) {
  window();
  ASSERT_NE(action(), nullptr);
  EXPECT_EQ(ui().menu_tool->actions()[1], action());
  EXPECT_FALSE(action()->isEnabled());
  choose(project);
  EXPECT_TRUE(action()->isEnabled());
}

TEST_F(DeliveryWindowTest, DeliversEveryWorkTypeWithThePlaceOnScreenAndShowsTheFolder) {
  chosen_window();
  // Typed after the folder is chosen, because the choice refills these fields and would wipe the
  // text.
  ui().kouji_kasyo_entry->setText(qs("画面の箇所"));
  // The photos are dated 2024/05/01, which lies inside this period, so the dialog below counts no
  // warnings.
  ui().kouki_entry->setText(qs("2024/4/1～2024/5/31"));
  deliver();
  EXPECT_EQ(pictures(), (std::vector<std::string>{"P0000001.JPG", "P0000002.JPG"}));
  ASSERT_EQ(platform.dialogs.size(), 1u);
  EXPECT_EQ(platform.dialogs[0].kind, "info");
  EXPECT_EQ(platform.dialogs[0].title, "電子納品データ作成");
  EXPECT_EQ(platform.dialogs[0].text, "電子納品データを作成しました。\n" + text(delivery / "PHOTO") +
                                          "\n\nエラー 0 件、警告 0 件、写真 2 枚、黒板情報あり 0 枚、0.1 GB");
  EXPECT_EQ(platform.shown, (std::vector<QString>{qs(text(delivery / "PHOTO"))}));
  const XmlLeaves leaves = read_xml_leaves(delivery / "PHOTO/PHOTO.XML");
  ASSERT_EQ(leaves.photos.size(), 2u);
  EXPECT_EQ(leaves.photos[0][8], (std::pair<std::string, std::string>{"撮影箇所", "画面の箇所"}));
}

TEST_F(DeliveryWindowTest, FindingsEndTheRunInTheDialog) {
  chosen_window();
  // The period begins a month after the shoot date, so each of the two photos earns one warning.
  // Warnings are listed but do not hold the delivery back.
  ui().kouki_entry->setText(qs("2024/6/1～2024/6/30"));
  deliver();
  ASSERT_EQ(platform.dialogs.size(), 1u);
  EXPECT_EQ(platform.dialogs[0].text,
            "電子納品データを作成しました。\n" + text(delivery / "PHOTO") +
                "\n\nエラー 0 件、警告 2 件、写真 2 枚、黒板情報あり 0 枚、0.1 GB\n\n"
                "警告 2 件\n"
                "警告: 01_基礎/施工状況/a.jpg [撮影年月日] 撮影日 2024/05/01 が工期(2024/06/01～2024/06/30)の外です。\n"
                "警告: 02_躯体/品質管理/b.jpg [撮影年月日] 撮影日 2024/05/01 が工期(2024/06/01～2024/06/30)の外です。\n");

  // A photo without a shoot date is an error, not a warning, and one error is enough to stop the
  // whole delivery, the two dated photos included.
  DeliveryPhotoSpec undated;
  undated.date_time_original.clear();
  make_delivery_photo(project / u8("01_基礎/c.jpg"), undated);
  deliver();
  ASSERT_EQ(platform.dialogs.size(), 2u);
  EXPECT_EQ(platform.dialogs[1].kind, "error");
  EXPECT_TRUE(platform.dialogs[1].text.starts_with("エラーがあるため、電子納品データは作成していません。\n\nエラー 1 件"))
      << platform.dialogs[1].text;
  EXPECT_EQ(pictures().size(), 2u);  // the earlier delivery stays
  // The one folder shown comes from the first run; the failed run shows none.
  EXPECT_EQ(platform.shown.size(), 1u);
}

TEST_F(DeliveryWindowTest, DeliversTheWorkTypeChosenInTheList) {
  chosen_window();
  const int index = ui().dropdown->findText(qs("02_躯体"));
  // Index 0 is the entry for all work types and -1 means not found, so both are ruled out.
  ASSERT_GT(index, 0);
  ui().dropdown->setCurrentIndex(index);
  // Qt sends activated only for a choice made by the user, so the test sends it after setting the
  // index. That starts a job, which has to end before the delivery because a running job would
  // have it refused.
  emit ui().dropdown->activated(index);
  wait_for_jobs(1);
  deliver();
  // Numbering starts at 1 within the delivery, so the only photo of the second work type is
  // P0000001. The next check proves that it is that photo, copied byte for byte.
  EXPECT_EQ(pictures(), std::vector<std::string>{"P0000001.JPG"});
  EXPECT_TRUE(read_file(delivery / "PHOTO/PIC/P0000001.JPG") == read_file(project / u8("02_躯体/品質管理/b.jpg")));
}

TEST_F(DeliveryWindowTest, TypedPathAsTheWorkTypeDeliversNothingAndSaysWhy) {
  // A real photo waits where "../外" leads, so following the typed path would find something to
  // deliver. Without it, an empty result would not show that the path was refused.
  make_delivery_photo(dir.path() / u8("外/c.jpg"));
  chosen_window();
  emit ui().dropdown->activated(0);
  wait_for_jobs(1);  // after a job the list takes typed text
  ASSERT_TRUE(ui().dropdown->isEditable());
  ui().dropdown->setEditText(qs("../外"));
  // Drops whatever the list's job reported, so the count below covers the delivery alone.
  platform.dialogs.clear();
  deliver();
  ASSERT_EQ(platform.dialogs.size(), 1u);
  EXPECT_EQ(platform.dialogs[0].kind, "error");
  EXPECT_EQ(platform.dialogs[0].text, "工種にはフォルダの名前だけを入力してください: ../外");
  EXPECT_FALSE(fs::exists(delivery));
}

// The refusal stays until it is closed; a status line would be overwritten by the job's next.
TEST_F(DeliveryWindowTest, RefusedWhileALedgerJobRuns) {
  MainWindow& w = chosen_window();
  // Stands in for a real ledger job, so the refusal can be tested without keeping one busy.
  w.state().is_running = true;
  action()->trigger();
  w.state().is_running = false;
  EXPECT_FALSE(fs::exists(delivery));
  EXPECT_EQ(platform.dialogs,
            (std::vector<Dialog>{{"warning", "警告", "他の処理を実行中です。終わってから実行してください。"}}));
}

TEST_F(DeliveryWindowTest, ClosingTheWindowDuringItLeavesTheEarlierDelivery) {
  // The second run has the window closed once its photos are checked, before it copies any.
  std::atomic<bool> close_it{false};
  jobs.delivery = [this, &close_it](const DeliveryRequest& request, Host& host) {
    DeliveryRequest closing = request;
    if (close_it)
      closing.checks_done = [this] {
        // The blocking connection runs close() on the window's thread and holds the job until it
        // returns, so the window is closed before any copying begins. The job must not run on the
        // window's thread, where this call would wait for itself.
        QMetaObject::invokeMethod(window_.get(), [this] { window_->close(); }, Qt::BlockingQueuedConnection);
      };
    return deliver_photos(closing, host);
  };
  chosen_window();
  deliver();
  const auto earlier = tree_snapshot(delivery);
  // With a third photo in the project, a second run that completed would change the snapshot.
  make_delivery_photo(project / u8("01_基礎/c.jpg"));
  close_it = true;
  deliver();
  EXPECT_EQ(tree_snapshot(delivery), earlier);
  EXPECT_EQ(platform.dialogs.size(), 1u);  // no dialog over a closed window
}

TEST_F(DeliveryWindowTest, ADeliveryFolderThatLeadsIntoTheProjectIsRefusedAsAnError) {
  fs::create_directories(delivery);
  // PHOTO now leads into the project, so pictures written through it would land among the
  // originals. The snapshot taken next shows that nothing did.
  fs::create_directory_symlink(project, delivery / "PHOTO");
  const auto before = tree_snapshot(project);
  chosen_window();
  deliver();
  ASSERT_EQ(platform.dialogs.size(), 1u);
  EXPECT_EQ(platform.dialogs[0].kind, "error");
  EXPECT_EQ(platform.dialogs[0].text, "電子納品の出力先が工事名称フォルダと重なっています: " + text(delivery));
  EXPECT_EQ(tree_snapshot(project), before);
}
