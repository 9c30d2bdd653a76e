#pragma once
// The window's message boxes: Qt's standard ones, with their lines kept whole.
#include <QMessageBox>

// A message box whose text keeps its lines as they are: the box is as wide as its longest
// line (Qt's own box wraps anything wider than half the screen or 500 pixels). When a line is
// wider than the screen allows (less 48 pixels), the lines wrap instead, a path after one of
// its separators, so the box never reaches past the screen and no text is cut off.
void make_message_box(QMessageBox& box, QMessageBox::Icon icon, const QString& title, const QString& text,
                      QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// Shows such a box and waits for the answer.
QMessageBox::StandardButton run_message_box(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                            const QString& text,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok);
