#include "app/message_boxes.h"

void make_message_box(QMessageBox& box, QMessageBox::Icon icon, const QString& title, const QString& text,
                      QMessageBox::StandardButtons buttons) {
  box.setIcon(icon);
  box.setWindowTitle(title);
  // Preformatted text has no place to break a line, so the box widens to the longest one.
  box.setTextFormat(Qt::RichText);
  box.setText("<div style=\"white-space:pre\">" + text.toHtmlEscaped() + "</div>");
  box.setStandardButtons(buttons);
}

QMessageBox::StandardButton run_message_box(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                            const QString& text, QMessageBox::StandardButtons buttons) {
  QMessageBox box(parent);
  make_message_box(box, icon, title, text, buttons);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}
