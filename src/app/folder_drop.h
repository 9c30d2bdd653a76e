#pragma once
// Choosing the project folder by dropping it onto the window, the way Windows users hand a
// folder to a program.
#include <functional>

#include <QList>
#include <QString>
#include <QUrl>

class QWidget;

// What a drop of these items means: the one local folder it holds (as the folder chooser
// spells a path), or else the status message saying why nothing happens.
struct DroppedFolder {
  QString folder;
  QString refusal;
};
DroppedFolder dropped_folder(const QList<QUrl>& urls);

// From now on items dragged over any part of `window` can be dropped while `accepting()`
// holds; a folder then goes to `choose`, anything else sends its refusal to `refuse`.
void accept_folder_drops(QWidget* window, std::function<bool()> accepting,
                         std::function<void(const QString&)> choose,
                         std::function<void(const QString&)> refuse);
