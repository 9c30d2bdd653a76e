#pragma once
// One font family for the window's Japanese and Latin text, so digits and letters inside a
// Japanese line come from the same font as the kana and kanji around them.
#include <QString>

// The platform's Japanese UI font: fontconfig's choice for Japanese sans-serif text on Linux
// (IPAGothic on a Debian system with fonts-ipafont-gothic), "Yu Gothic UI" or else "Meiryo UI"
// on Windows. Empty when the system has none.
QString japanese_ui_font_family();

// Makes that family the application's font at the toolkit's default size; returns it, or ""
// when there is none and the toolkit's font stays.
QString use_japanese_ui_font();
