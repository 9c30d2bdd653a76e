// The window as start-up leaves it, and the names taken from the installation.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <filesystem>
#include <string>

#include "app/app_paths.h"
#include "app/icon_data.h"
#include "host/memory_budget.h"
#include "ledger/ledger_job.h"
#include "platform/path_text.h"
#include "rendered_pixels.h"
#include "support/scoped_env.h"
#include "window_fixture.h"

// Each underscore turns into " Ver.", not just the last: ledger_2_1 gives "ledger Ver.2 Ver.1".
// The dot in photo-ledger_1.0 must not be taken for the start of a file extension, or the title
// would lose its ".0".
TEST(ProgramNames, TitleComesFromTheExecutableNameWithEveryUnderscoreAVersionMark) {
  EXPECT_EQ(apptitle_from_program_name(program_base_name("photo-ledger_1.0")), "photo-ledger Ver.1.0");
  EXPECT_EQ(apptitle_from_program_name(program_base_name("ledger_2_1")), "ledger Ver.2 Ver.1");
  EXPECT_EQ(apptitle_from_program_name(program_base_name("ledger")), "ledger");
#ifdef _WIN32
  // On Windows the .exe ending is dropped whatever its case, while the rest of the name keeps its
  // own capitals.
  EXPECT_EQ(apptitle_from_program_name(program_base_name("photo-ledger_1.0.exe")), "photo-ledger Ver.1.0");
  EXPECT_EQ(apptitle_from_program_name(program_base_name("LEDGER_2.EXE")), "LEDGER Ver.2");
#endif
}

TEST(ProgramNames, SettingsFileLiesBesideTheExecutable) {
#ifdef _WIN32
  const std::string root = "C:\\";
#else
  const std::string root = "/";
#endif
  const std::filesystem::path folder = path_of_utf8(root) / "opt" / "pl";
  const std::filesystem::path name = path_of_utf8("工事写真台帳設定.txt");
  EXPECT_EQ(settings_file_beside(utf8_of(folder)), utf8_of(folder / name));
  // The root already ends in a separator, so the name is joined without a second one: "/" gives
  // "/工事写真台帳設定.txt".
  EXPECT_EQ(settings_file_beside(root), root + "工事写真台帳設定.txt");
}

TEST(ProgramNames, ParentAndNameOfTheChosenFolder) {
  EXPECT_EQ(parent_folder("/home/u/現場A"), "/home/u");
  EXPECT_EQ(last_component("/home/u/現場A"), "現場A");
  // The root is its own parent and has no name, so the two parts of a path cannot always be told
  // apart from an ordinary folder by the parent alone.
  EXPECT_EQ(parent_folder("/"), "/");
  EXPECT_EQ(last_component("/"), "");
}

TEST_F(WindowTest, StartsWithTitleIconSizeAndMenus) {
  MainWindow& w = window();
  EXPECT_EQ(text(w.windowTitle()), "photo-ledger Ver.1.0");
  EXPECT_EQ(w.centralWidget()->size(), QSize(640, 400));
  // The embedded icon is decoded here apart from the window, because a window icon that is not
  // null tells nothing about its size or transparency.
  const QImage icon = QImage::fromData(QByteArray::fromBase64(icon_data), "PNG");
  EXPECT_EQ(icon.size(), QSize(32, 32));
  EXPECT_TRUE(icon.hasAlphaChannel());
  EXPECT_FALSE(w.windowIcon().isNull());

  ASSERT_EQ(ui().menubar->actions().size(), 2);
  EXPECT_EQ(text(ui().menu_file->title()), "ファイル");
  EXPECT_EQ(text(ui().menu_tool->title()), "ツール");
  EXPECT_FALSE(ui().menu_file->isTearOffEnabled());
  const auto file_entries = ui().menu_file->actions();
  // The separator counts as an action, so three entries make four. The size is asserted before the
  // entries are read by index, since a shorter list would be read past its end.
  ASSERT_EQ(file_entries.size(), 4);
  EXPECT_EQ(text(file_entries[0]->text()), "バックアップファイルの作成");
  // With no folder chosen yet, the entries that need one are disabled: making a backup, renaming,
  // delivery data and the photo list. Unpacking a backup stays available.
  EXPECT_FALSE(file_entries[0]->isEnabled());
  EXPECT_EQ(text(file_entries[1]->text()), "バックアップファイルの解凍");
  EXPECT_TRUE(file_entries[1]->isEnabled());
  EXPECT_TRUE(file_entries[2]->isSeparator());
  EXPECT_EQ(text(file_entries[3]->text()), "終了");
  ASSERT_EQ(ui().menu_tool->actions().size(), 5);
  EXPECT_EQ(text(ui().menu_tool->actions()[0]->text()), "ファイル名に撮影日時を付加");
  EXPECT_FALSE(ui().menu_tool->actions()[0]->isEnabled());
  EXPECT_EQ(text(ui().menu_tool->actions()[1]->text()), "電子納品データ作成…");
  EXPECT_FALSE(ui().menu_tool->actions()[1]->isEnabled());
  EXPECT_EQ(text(ui().menu_tool->actions()[2]->text()), "写真一覧…");
  EXPECT_FALSE(ui().menu_tool->actions()[2]->isEnabled());
  EXPECT_EQ(text(ui().menu_tool->actions()[3]->text()), "台帳の体裁");
  EXPECT_NE(ui().menu_tool->actions()[3]->menu(), nullptr);
  EXPECT_EQ(text(ui().menu_tool->actions()[4]->text()), "Excelの台帳も作成する");
  EXPECT_TRUE(ui().menu_tool->actions()[4]->isCheckable());
  EXPECT_FALSE(ui().menu_tool->actions()[4]->isChecked());
}

TEST_F(WindowTest, ControlsStandWhereTheyBelongWithTheirTextsAndColours) {
  MainWindow& w = window();
  struct Row {
    QWidget* control;
    const char* text;
    QPoint at;
  };
  // Positions are relative to each control's parent widget. The labels stand 30 pixels apart from
  // y = 110 to 260, and each entry shares its label's y at x = 70, so moving one row means
  // changing both of its lines here.
  const Row rows[] = {
      {ui().btn_select, "工事名称フォルダを選択", {10, 10}},
      {ui().path_label, "工事名称フォルダが選択されていません", {150, 10}},
      {ui().dropdown, "工事名称フォルダを選択してください", {10, 45}},
      {ui().info_label, "", {10, 70}},
      {ui().kouji_mei_label, "工事名称:", {10, 110}},
      {ui().kousyu_mei_label, "工　　種:", {10, 140}},
      {ui().kouji_number_label, "工事番号:", {10, 170}},
      {ui().kouji_kasyo_label, "工事箇所:", {10, 200}},
      {ui().kouki_label, "工　　期:", {10, 230}},
      {ui().sekousya_label, "施 工 者:", {10, 260}},
      {ui().kouji_mei_entry, "", {70, 110}},
      {ui().kousyu_mei_entry, "", {70, 140}},
      {ui().kouji_number_entry, "", {70, 170}},
      {ui().kouji_kasyo_entry, "", {70, 200}},
      {ui().kouki_entry, "", {70, 230}},
      {ui().sekousya_entry, "", {70, 260}},
      {ui().shoot_date_check, "撮影日時を表示する", {10, 290}},
      {ui().btn_create, "工事写真台帳を作成", {10, 320}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(row.control->pos(), row.at);
    // The casts choose the checks by widget type. QAbstractButton covers the check box as well as
    // the push buttons; the combo box matches none of the three, so only its position is checked
    // here and its text follows after the loop.
    if (auto* label = qobject_cast<QLabel*>(row.control)) {
      EXPECT_EQ(text(label->text()), row.text);
      EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor("#BEBEBE"));
      EXPECT_EQ(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
    } else if (auto* button = qobject_cast<QAbstractButton*>(row.control)) {
      EXPECT_EQ(text(button->text()), row.text);
      // Measured with the button's own font, so the check holds whichever font the system
      // supplies; a narrower button would cut its text.
      EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()));
    } else if (auto* entry = qobject_cast<QLineEdit*>(row.control)) {
      EXPECT_EQ(text(entry->text()), row.text);
      EXPECT_GE(entry->width(), 53 * entry->fontMetrics().averageCharWidth());
    }
  }
  // The prompt is not an item of the list: the text is there while the count is 0, so code that
  // reads the dropdown's items will not find it.
  EXPECT_EQ(w.dropdown_text(), "工事名称フォルダを選択してください");
  EXPECT_EQ(ui().dropdown->count(), 0);
  EXPECT_FALSE(ui().dropdown->isEditable());
  EXPECT_GE(ui().dropdown->width(), 60 * ui().dropdown->fontMetrics().averageCharWidth());

  EXPECT_TRUE(ui().kouji_mei_entry->isReadOnly());
  EXPECT_TRUE(ui().kousyu_mei_entry->isReadOnly());
  for (QLineEdit* entry : {ui().kouji_number_entry, ui().kouji_kasyo_entry, ui().kouki_entry, ui().sekousya_entry}) {
    EXPECT_FALSE(entry->isReadOnly());
    EXPECT_TRUE(entry->isEnabled());
  }
  EXPECT_FALSE(ui().shoot_date_check->isChecked());
  EXPECT_TRUE(ui().btn_select->isEnabled());
  EXPECT_FALSE(ui().btn_create->isEnabled());
  // Read from the painted pixels, because a Qt style may paint a button in another colour than its
  // palette names.
  EXPECT_EQ(rendered_left_background(ui().btn_create), QColor("#D3D3D3"));
  EXPECT_FALSE(w.state().is_running);
  EXPECT_FALSE(w.state().abort_requested);
}

TEST_F(WindowTest, StatusBarIsASunkenStripAlongTheBottom) {
  MainWindow& w = window();
  w.show();
  // Showing the window leaves events queued; they are handled first so that the geometry read
  // below is the final one.
  QCoreApplication::processEvents();
  EXPECT_EQ(ui().status_frm_bar->frameShadow(), QFrame::Sunken);
  EXPECT_EQ(ui().status_frm_bar->lineWidth(), 2);
  EXPECT_EQ(ui().status_frm_bar->width(), 640);
  // QRect::bottom() is the last row inside the rectangle, top + height - 1, hence the - 1: in a
  // central widget 400 high the strip ends at row 399.
  EXPECT_EQ(ui().status_frm_bar->geometry().bottom(), w.centralWidget()->height() - 1);
  EXPECT_EQ(ui().status_lbl_label->text(), "");
  EXPECT_EQ(ui().status_lbl_label->alignment(), Qt::AlignLeft | Qt::AlignTop);
  // The first 2 is the frame's line width checked above, the 5 the gap inside it, so the label
  // starts at (7, 7). A change of the line width moves this point too.
  EXPECT_EQ(ui().status_lbl_label->geometry().topLeft(), QPoint(2 + 5, 2 + 5));

  w.set_status_message("処理中");
  EXPECT_EQ(text(ui().status_lbl_label->text()), "処理中");
  EXPECT_EQ(ui().status_lbl_label->palette().color(QPalette::WindowText), QColor("#000000"));
}

// The refusal comes before anything else a run does: one dialog, is_running still false, and no
// settings file written.
TEST_F(WindowTest, StartWithoutAFolderOnlyWarns) {
  MainWindow& w = window();
  w.on_button_click(RunKind::count);
  ASSERT_EQ(platform.dialogs.size(), 1u);
  EXPECT_EQ(platform.dialogs[0].kind, "warning");
  EXPECT_EQ(platform.dialogs[0].title, "警告");
  EXPECT_EQ(platform.dialogs[0].text, "最初にフォルダを選択してください。");
  EXPECT_FALSE(w.state().is_running);
  EXPECT_FALSE(std::filesystem::exists(settings_path()));
}

// The memory budget comes from PHOTO_LEDGER_MEMORY_MB at start-up; a value that names none is
// told once and the default holds.
TEST_F(WindowTest, MemoryBudgetIsTakenFromTheEnvironmentAndABadOneIsTold) {
  MainWindow& w = window();
  {
    // This variable lives in a block of its own, so its value is gone before the second one is
    // set. 80 lies within the accepted 32 to 1048576 and is taken without a dialog.
    const ScopedEnv env("PHOTO_LEDGER_MEMORY_MB", "80");
    w.read_memory_budget();
    EXPECT_EQ(w.state().memory_mb, 80u);
    EXPECT_TRUE(platform.dialogs.empty());
  }
  const ScopedEnv env("PHOTO_LEDGER_MEMORY_MB", "8GB");
  w.read_memory_budget();
  // The budget was 80 from the first reading, so this also shows that a bad value brings back the
  // default and does not leave the earlier number in force.
  EXPECT_EQ(w.state().memory_mb, default_memory_mb);
  ASSERT_EQ(platform.dialogs.size(), 1u);
  // The message repeats the rejected text as it was given and names the budget used instead. The
  // 150 is written out here, so a change of default_memory_mb has to be followed in this text.
  EXPECT_EQ(platform.dialogs[0],
            (ScriptedPlatform::Dialog{"warning", "警告",
                                      "環境変数 PHOTO_LEDGER_MEMORY_MB には 32 から 1048576 までの整数（メガバイト）を"
                                      "指定してください: 8GB\n150 MB で実行します。"}));
}
