#pragma once
// What a widget looks like on screen, read back from its rendering.
#include <QColor>
#include <QString>

class QWidget;

// The colour the widget paints at a point of its background: the middle of its height, a few
// pixels inside its left or right edge, clear of frame, rounded corners and left-aligned text.
QColor rendered_left_background(QWidget* widget);
QColor rendered_right_background(QWidget* widget);

// Switches the whole application to a Qt style for one test and back to the one before.
class StyleForTest {
 public:
  explicit StyleForTest(const QString& name);
  ~StyleForTest();
  StyleForTest(const StyleForTest&) = delete;
  StyleForTest& operator=(const StyleForTest&) = delete;

 private:
  QString previous_;
};
