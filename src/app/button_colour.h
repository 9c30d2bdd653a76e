#pragma once
// A push button's background in exactly one colour under every Qt style.
#include <QString>

class QPushButton;

// The palette's Button role is only a hint: Fusion shades it into a gradient and native
// Windows styles may ignore it. A style sheet makes the style paint the colour itself.
void set_button_colour(QPushButton* button, const QString& colour);
