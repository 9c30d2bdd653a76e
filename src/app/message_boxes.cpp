#include "app/message_boxes.h"

#include <algorithm>

#include <QFontMetrics>
#include <QScreen>
#include <QStyle>

namespace {

// A box keeps this much of the screen free beside it.
constexpr int screen_margin = 48;

// The widest text a box can show on its screen: Qt's own box stops at its hard limit
// (the screen less 480 pixels, at most 1000; the whole screen on small ones), and ours keeps
// a margin; the icon and the layout's margins take the rest.
int widest_text(const QMessageBox& box) {
  const QScreen* screen = box.screen();
  const int available = screen ? screen->availableGeometry().width() : 1024;
  const int qt_limit = available <= 1024 ? available : std::min(available - 480, 1000);
  const QStyle* style = box.style();
  const int chrome = style->pixelMetric(QStyle::PM_MessageBoxIconSize) +
                     4 * style->pixelMetric(QStyle::PM_LayoutLeftMargin) +
                     2 * style->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
  return std::min(qt_limit, available - screen_margin) - chrome;
}

bool lines_fit(const QMessageBox& box, const QString& text) {
  const QFontMetrics metrics(box.font());
  const int limit = widest_text(box);
  for (const QString& line : text.split('\n'))
    if (metrics.horizontalAdvance(line) > limit) return false;
  return true;
}

}  // namespace

void make_message_box(QMessageBox& box, QMessageBox::Icon icon, const QString& title, const QString& text,
                      QMessageBox::StandardButtons buttons) {
  box.setIcon(icon);
  box.setWindowTitle(title);
  box.setTextFormat(Qt::RichText);
  QString html = text.toHtmlEscaped();
  if (lines_fit(box, text)) {
    // Preformatted text has no place to break a line, so the box widens to the longest one.
    box.setText("<div style=\"white-space:pre\">" + html + "</div>");
  } else {
    // Too wide for the screen: the lines wrap, a path best after one of its separators (a
    // zero-width space after each is a place to break), so the box stays on the screen.
    html.replace('/', "/&#8203;").replace('\\', "\\&#8203;");
    box.setText("<div style=\"white-space:pre-wrap\">" + html + "</div>");
  }
  box.setStandardButtons(buttons);
}

QMessageBox::StandardButton run_message_box(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                            const QString& text, QMessageBox::StandardButtons buttons) {
  QMessageBox box(parent);
  make_message_box(box, icon, title, text, buttons);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}
