#pragma once
// The findings pane of the photo view: the checks' findings over the project, shown by gravity
// ("エラー", "警告", "すべて", each with its count); a finding clicked chooses its photo.
#include <string>

#include <QWidget>

#include "delivery/delivery_checks.h"

class QComboBox;
class QListWidget;

class FindingsPane : public QWidget {
  Q_OBJECT

 public:
  explicit FindingsPane(QWidget* parent);

  void show_findings(const Findings& findings);

 signals:
  // The photo (path below the project folder, "/") of a finding clicked or activated.
  void photo_chosen(const std::string& relative);

 private:
  void fill();

  Findings findings_;
  QComboBox* filter_ = nullptr;
  QListWidget* list_ = nullptr;
};
