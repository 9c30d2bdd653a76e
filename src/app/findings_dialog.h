#pragma once
// The dialog that ends a delivery: the summary, then its findings in a scrolling, wrapping
// list, with a button that shows every line when many were grouped. It fits the screen at any
// scale factor.
#include <QDialog>

#include "app/platform.h"

class QPlainTextEdit;
class QPushButton;

class FindingsDialog : public QDialog {
 public:
  FindingsDialog(QWidget* parent, const QString& title, const ReportText& report);

  QPlainTextEdit* findings() const { return findings_; }
  QPushButton* show_all_button() const { return show_all_; }  // null when nothing was grouped

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void fit_to_screen(const QSize& frame);

  QPlainTextEdit* findings_ = nullptr;
  QPushButton* show_all_ = nullptr;
};

// The room a dialog may take on the screen that shows `widget`: the available area less 48
// pixels each way, so a window frame and a margin still fit.
QSize room_on_screen(const QWidget* widget);
