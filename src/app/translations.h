#pragma once
// Qt's own texts (the message boxes' buttons, the folder and file choosers) in Japanese,
// whatever the system's locale.
#include <QString>
#include <QStringList>

// Where Qt's Japanese catalogue is looked for, in order: beside the program (a portable copy
// brings its own), then Qt's translations folder.
QStringList qt_translation_folders();

// Installs Qt's Japanese catalogue "qtbase_ja" from the first folder that has it and returns
// that folder; returns "" when none has it, and Qt's English texts stay.
QString install_qt_japanese(const QStringList& folders = qt_translation_folders());
