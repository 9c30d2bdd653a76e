#include "app/button_colour.h"

#include <QPushButton>

void set_button_colour(QPushButton* button, const QString& colour) {
  // A style sheet background replaces the style's frame, so the frame is drawn here too.
  button->setStyleSheet(QString("QPushButton { background-color: %1; border: 1px solid #8F8F8F;"
                                " border-radius: 3px; padding: 4px 10px; }"
                                " QPushButton:pressed { border: 2px solid #5F5F5F; }"
                                " QPushButton:focus { border-color: #3C78C8; }")
                            .arg(colour));
}
