// One font family for the window's Japanese and Latin text.
#include <set>

#include <QApplication>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include "app/ui_font.h"
#include "window_fixture.h"

namespace {

// The families that actually draw the text in this font, fallbacks included.
std::set<std::string> drawing_families(const QString& line, const QFont& font) {
  QTextLayout layout(line, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  std::set<std::string> families;
  for (const QGlyphRun& run : layout.glyphRuns()) families.insert(text(run.rawFont().familyName()));
  return families;
}

}  // namespace

TEST_F(WindowTest, DigitsAndKanaOfALineComeFromOneJapaneseFontAtTheToolkitsSize) {
  const QFont toolkit = QApplication::font();
  const QString family = use_japanese_ui_font();
  EXPECT_EQ(text(family), "IPAGothic");  // fonts-ipafont-gothic, as set up here
  EXPECT_EQ(QApplication::font().pointSizeF(), toolkit.pointSizeF());
  EXPECT_EQ(drawing_families(qs("画像サイズ : 1440x1080"), QApplication::font()),
            std::set<std::string>{text(family)});
  QApplication::setFont(toolkit);
}
