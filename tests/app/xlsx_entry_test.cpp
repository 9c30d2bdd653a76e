// The ツール menu's "Excelの台帳も作成する": kept in the settings file, and a create run then writes
// the workbook beside the PDF, names it in the completion dialog and opens only the PDF.
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>

#include "app/settings_file.h"
#include "support/jpeg_fixtures.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

TEST_F(WindowTest, TheExcelEntryMakesACreateRunWriteBothAndOpenOnlyThePdf) {
  const fs::path project = dir.mkdir("現場");
  make_jpeg(dir.mkdir("現場/01_基礎") / "a.jpg", 320, 240);
  MainWindow& w = window();
  QAction* entry = MainWindow::find_menu_entry(ui().menu_tool, qs("Excelの台帳も作成する"));
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->isCheckable());
  EXPECT_FALSE(entry->isChecked());
  entry->trigger();
  EXPECT_TRUE(read_settings_file(settings_path()).value().value("xlsx_ledger", false));

  choose(project);
  emit ui().menu_tool->aboutToShow();  // the record read again at the folder choice
  EXPECT_TRUE(entry->isChecked());
  ui().dropdown->setCurrentIndex(1);
  emit ui().dropdown->activated(1);
  wait_for_jobs(1);
  ui().btn_create->click();
  wait_for_jobs(2);

  const fs::path xlsx = project / u8("工事写真台帳(現場_基礎).xlsx");
  const fs::path pdf = project / u8("工事写真台帳(現場_基礎).pdf");
  EXPECT_TRUE(fs::exists(xlsx));
  EXPECT_TRUE(fs::exists(pdf));
  ASSERT_FALSE(platform.dialogs.empty());
  EXPECT_EQ(platform.dialogs.back().title, "完了");
  EXPECT_NE(platform.dialogs.back().text.find("\nExcel: " + xlsx.string()), std::string::npos)
      << platform.dialogs.back().text;
  ASSERT_EQ(platform.opened.size(), 1u);
  EXPECT_EQ(text(platform.opened[0]), pdf.string());

  // Cleared, the next create run writes the PDF alone.
  fs::remove(xlsx);
  entry->trigger();
  EXPECT_FALSE(w.state().app_state.value("xlsx_ledger", true));
  ui().btn_create->click();
  wait_for_jobs(3);
  EXPECT_FALSE(fs::exists(xlsx));
  EXPECT_EQ(platform.dialogs.back().text.find("Excel: "), std::string::npos);
}
