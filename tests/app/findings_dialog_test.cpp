// The delivery's findings dialog with 300 warnings and 4 errors fits the screen, errors first,
// and shows every line on request. The test runs at scale factors 1 and 2 (QT_SCALE_FACTOR).
#include "app/findings_dialog.h"

#include <cstdlib>

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "delivery/findings_overview.h"
#include "window_fixture.h"

namespace {

class FindingsDialogTest : public WindowTest {};

// The warnings are added before the errors, so errors at the top of the dialog can only come from
// the overview's ordering. The long folder name makes lines that need wrapping.
ReportText report_of_300_warnings_and_4_errors() {
  Findings findings;
  const std::string long_folder = "01_舗装工/施工状況/表層工/北側車線/No.12+5.0〜No.15+0.0/転圧状況/";
  for (int i = 0; i < 300; ++i)
    findings.push_back({Severity::warning, long_folder + std::to_string(1000 + i) + ".jpg", "有効画素数",
                        "4000×3000 = 12000000画素です(目安は100万～300万画素)。", FindingKind::pixels_above_guide});
  for (int i = 0; i < 4; ++i)
    findings.push_back({Severity::error, long_folder + "損傷" + std::to_string(i) + ".jpg", "写真ファイル",
                        "写真が壊れています（JPEGのデータが途中で切れています）: " + long_folder + "損傷.jpg"});
  const FindingsOverview overview = findings_overview(findings);
  return {qs("エラーがあるため、電子納品データは作成していません。\n\nエラー 4 件、警告 300 件、写真 304 枚、黒板情報あり 0 枚"),
          qs(overview.grouped), qs(overview.all), true};
}

}  // namespace

TEST_F(FindingsDialogTest, FitsTheScreenWithErrorsFirstAndShowsEveryLineOnRequest) {
  window();  // the application
  const char* scale = std::getenv("QT_SCALE_FACTOR");
  FindingsDialog dialog(nullptr, qs("電子納品データ作成"), report_of_300_warnings_and_4_errors());
  dialog.show();
  QCoreApplication::processEvents();
  // Confirms that the scale factor really took effect; without the variable the test expects 1.
  EXPECT_DOUBLE_EQ(dialog.devicePixelRatioF(), scale != nullptr ? std::atof(scale) : 1.0);

  const QRect available = dialog.screen()->availableGeometry();
  // The frame, title bar included, must leave at least 48 logical pixels of the usable screen in
  // each direction.
  EXPECT_LE(dialog.frameGeometry().width(), available.width() - 48);
  EXPECT_LE(dialog.frameGeometry().height(), available.height() - 48);
  QPushButton* show_all = dialog.show_all_button();
  ASSERT_NE(show_all, nullptr);
  for (const QPushButton* button : dialog.findChildren<QPushButton*>())
    EXPECT_TRUE(dialog.rect().contains(QRect(button->mapTo(&dialog, QPoint(0, 0)), button->size()))) << text(button->text());

  const std::string shown = text(dialog.findings()->toPlainText());
  EXPECT_TRUE(shown.starts_with("エラー 4 件\n")) << shown;
  // The 300 warnings are of one kind, so the first view gathers them in one line with their count.
  EXPECT_NE(shown.find("画素数が300万画素を超えています: 300 枚（"), std::string::npos);
  EXPECT_EQ(dialog.findings()->lineWrapMode(), QPlainTextEdit::WidgetWidth);

  show_all->click();
  // 308 in all. Blocks are paragraphs, not wrapped rows, so the sum holds at any dialog width or
  // scale.
  EXPECT_EQ(dialog.findings()->document()->blockCount(), 1 + 4 + 1 + 1 + 300 + 1);  // headings, lines, blank line
}
