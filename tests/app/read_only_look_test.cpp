// Read-only fields look read-only and keep their text selectable.
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>

#include "app/read_only_look.h"
#include "rendered_pixels.h"
#include "window_fixture.h"

namespace {

// The fixture adds a style name to the window fixture, so each test below runs once per style
// named in the instantiation.
class ReadOnlyStyles : public WindowTest, public ::testing::WithParamInterface<const char*> {};

}  // namespace

TEST_P(ReadOnlyStyles, ReadOnlyFieldShowsTheWindowsBackgroundAndFollowsItsState) {
  // Set before the field exists, so its size hint and palette come from this style; being
  // destroyed after the field, it restores the old style last.
  StyleForTest style(GetParam());
  QLineEdit field;
  field.resize(200, field.sizeHint().height());
  field.setReadOnly(true);
  follow_read_only_look(&field);
  const QPalette standard = QApplication::palette(&field);
  // If the style gave both roles one colour, the comparisons below would pass without the look
  // changing at all.
  ASSERT_NE(standard.color(QPalette::Window), standard.color(QPalette::Base));
  EXPECT_EQ(rendered_right_background(&field), standard.color(QPalette::Window));
  field.setReadOnly(false);  // as the folder choice does for its own changes
  EXPECT_EQ(rendered_right_background(&field), standard.color(QPalette::Base));
  field.setReadOnly(true);
  EXPECT_EQ(rendered_right_background(&field), standard.color(QPalette::Window));
  EXPECT_EQ(field.cursor().shape(), Qt::IBeamCursor);
}

TEST_P(ReadOnlyStyles, ReadOnlyTextCanBeSelectedWithTheMouseButNotChanged) {
  StyleForTest style(GetParam());
  QLineEdit field(qs("現場A"));
  field.setReadOnly(true);
  follow_read_only_look(&field);
  field.resize(200, field.sizeHint().height());
  field.show();
  // The drag runs at mid-height from 3 pixels inside the left edge to 3 inside the right, past the
  // end of the short text, so all of it is selected.
  const QPointF start(3, field.height() / 2.0), end(field.width() - 3, field.height() / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, start, field.mapToGlobal(start), Qt::LeftButton, Qt::LeftButton, {});
  // A move names no button of its own; the held left button in the next argument is what makes it
  // a drag.
  QMouseEvent move(QEvent::MouseMove, end, field.mapToGlobal(end), Qt::NoButton, Qt::LeftButton, {});
  QMouseEvent release(QEvent::MouseButtonRelease, end, field.mapToGlobal(end), Qt::LeftButton, Qt::NoButton, {});
  QApplication::sendEvent(&field, &press);
  QApplication::sendEvent(&field, &move);
  QApplication::sendEvent(&field, &release);
  EXPECT_EQ(text(field.selectedText()), "現場A");
  // The whole text is still selected here, so an editable field would replace it with "x".
  QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  QApplication::sendEvent(&field, &key);
  EXPECT_EQ(text(field.text()), "現場A");
}

INSTANTIATE_TEST_SUITE_P(QtStyles, ReadOnlyStyles, ::testing::Values("Fusion", "Windows"));
