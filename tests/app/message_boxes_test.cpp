// The window's message boxes keep their lines whole, under the styles Qt ships everywhere.
#include <algorithm>

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTextDocument>

#include "app/message_boxes.h"
#include "rendered_pixels.h"
#include "window_fixture.h"

namespace {

class MessageBoxStyles : public WindowTest, public ::testing::WithParamInterface<const char*> {};

}  // namespace

TEST_P(MessageBoxStyles, CompletionDialogOfA126PageLedgerShowsItsEightLinesUnwrapped) {
  StyleForTest style(GetParam());
  const QString message =
      qs("工事名称: 令和6年度 市道3号線 舗装補修工事\n工　　種: 舗装工\n"
         "総ページ数: 168 ページ (表紙ページ数: 42 ページ / 中ページ数: 126 ページ)\n\n"
         "総ファイル数: 378 件\n\n作成したPDFファイルを圧縮しました\n"
         "圧縮前: 152.3 MB / 圧縮後: 149.8 MB (98.4 %)");
  QMessageBox box;
  make_message_box(box, QMessageBox::Information, "完了", message);
  box.show();
  QCoreApplication::processEvents();

  auto* label = box.findChild<QLabel*>("qt_msgbox_label");
  ASSERT_NE(label, nullptr);
  int longest = 0;
  for (const QString& line : message.split('\n'))
    longest = std::max(longest, label->fontMetrics().horizontalAdvance(line));
  EXPECT_GE(label->width(), longest);
  // Eight lines high: a ninth would mean a wrapped one.
  EXPECT_LT(label->height(), 9 * label->fontMetrics().lineSpacing());
  EXPECT_GE(label->height(), 8 * label->fontMetrics().height());
  EXPECT_EQ(text(box.windowTitle()), "完了");
}

TEST_P(MessageBoxStyles, TextIsShownAsItIsNotAsMarkup) {
  StyleForTest style(GetParam());
  QMessageBox box;
  make_message_box(box, QMessageBox::Critical, "エラー", qs("<b>現場</b> & 写真  二つの空白"));
  box.show();
  QCoreApplication::processEvents();
  auto* label = box.findChild<QLabel*>("qt_msgbox_label");
  ASSERT_NE(label, nullptr);
  // What the eye reads: the label's text with its markup taken away.
  QTextDocument shown;
  shown.setHtml(label->text());
  EXPECT_EQ(text(shown.toPlainText()), "<b>現場</b> & 写真  二つの空白");
}

TEST_P(MessageBoxStyles, LongPathsWrapAtTheirSeparatorsAndTheBoxStaysOnTheScreen) {
  StyleForTest style(GetParam());
  QString path = qs("/home/genba/工事写真");
  for (int i = 0; i < 12; ++i) path += qs("/令和6年度_市道3号線_舗装補修工事_") + QString::number(i);
  const QString message = qs("エラーが発生しました: ファイルに書き込めません: '") + path + qs("/a.jpg': アクセス権がありません（Permission denied）");
  QMessageBox box;
  make_message_box(box, QMessageBox::Critical, "エラー", message);
  box.show();
  QCoreApplication::processEvents();

  const int available = box.screen()->availableGeometry().width();
  EXPECT_LE(box.frameGeometry().width(), available - 48);
  auto* label = box.findChild<QLabel*>("qt_msgbox_label");
  ASSERT_NE(label, nullptr);
  // Nothing is cut: laid out at the label's width, the text fits the label.
  QTextDocument shown;
  shown.setDocumentMargin(0);  // as a label lays its text out
  shown.setDefaultFont(label->font());
  shown.setHtml(label->text());
  shown.setTextWidth(label->contentsRect().width());
  EXPECT_LE(shown.idealWidth(), label->contentsRect().width() + 1);
  EXPECT_LE(shown.size().height(), label->contentsRect().height() + 1);
  EXPECT_GT(shown.size().height(), 2 * label->fontMetrics().height());  // it wrapped
  // The breaks are invisible: the text reads as it was given.
  EXPECT_EQ(shown.toPlainText().remove(QChar(0x200B)), message);
}

INSTANTIATE_TEST_SUITE_P(QtStyles, MessageBoxStyles, ::testing::Values("Fusion", "Windows"));
