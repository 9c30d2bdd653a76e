/*
 * Grabs a widget into an image and reads one pixel near its left or right edge, and swaps the
 * application's style for the lifetime of an object.
 */
#include "rendered_pixels.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <QWidget>

namespace {

constexpr int inset = 6;

QColor pixel_at(QWidget* widget, int x) {
  const QImage image = widget->grab().toImage();
  // The grab may have more pixels than the widget has units: at a ratio of 2, x 193 of a 200 wide
  // widget is read at 386.
  return image.pixelColor(x * image.width() / widget->width(), image.height() / 2);
}

}  // namespace

QColor rendered_left_background(QWidget* widget) { return pixel_at(widget, inset); }
QColor rendered_right_background(QWidget* widget) { return pixel_at(widget, widget->width() - 1 - inset); }

// The old style is kept by name, because setStyle deletes the style object it replaces.
StyleForTest::StyleForTest(const QString& name) : previous_(QApplication::style()->name()) {
  QApplication::setStyle(name);
}

StyleForTest::~StyleForTest() { QApplication::setStyle(previous_); }
