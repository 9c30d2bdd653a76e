/*
 * Lists findings under a severity filter and reports the photo of the one picked. show_findings
 * keeps a copy, and fill rebuilds the whole list from it, both for new findings and for a change
 * of filter.
 */
#include "app/photo_view_findings_pane.h"

#include <QComboBox>
#include <QListWidget>
#include <QVBoxLayout>

#include "app/window_look.h"

namespace {

// The order is relied on by index: the counts and filter tests in fill follow it, and the
// constructor selects entry 2, the unfiltered one.
const char* const filter_texts[] = {"エラー", "警告", "すべて"};
constexpr int photo_role = Qt::UserRole;

}  // namespace

FindingsPane::FindingsPane(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  filter_ = new QComboBox(this);
  filter_->setObjectName("photo_findings_filter");
  for (const char* text : filter_texts) filter_->addItem(text);
  filter_->setCurrentIndex(2);
  // Connected only after the first index is set; otherwise fill would run while list_ is still
  // null.
  connect(filter_, &QComboBox::currentIndexChanged, this, [this] { fill(); });
  list_ = new QListWidget(this);
  list_->setObjectName("photo_findings");
  list_->setWordWrap(true);
  const auto choose = [this](QListWidgetItem* item) { emit photo_chosen(item->data(photo_role).toString().toStdString()); };
  // One gesture can raise both signals, so photo_chosen may come twice for the same finding.
  connect(list_, &QListWidget::itemActivated, this, choose);
  connect(list_, &QListWidget::itemClicked, this, choose);
  column->addWidget(filter_);
  column->addWidget(list_);
}

void FindingsPane::show_findings(const Findings& findings) {
  findings_ = findings;
  fill();
}

void FindingsPane::fill() {
  list_->clear();
  const int filter = filter_->currentIndex();
  int errors = 0, warnings = 0;
  for (const Finding& f : findings_) {
    errors += f.severity == Severity::error;
    warnings += f.severity == Severity::warning;
  }
  // The counts ignore the filter: two errors and one warning give 2, 1 and 3 whichever entry is
  // selected.
  const int counts[] = {errors, warnings, static_cast<int>(findings_.size())};
  for (int i = 0; i < 3; ++i)
    filter_->setItemText(i, q(std::string(filter_texts[i]) + " (" + std::to_string(counts[i]) + ")"));
  for (const Finding& f : findings_) {
    if (filter == 0 && f.severity != Severity::error) continue;
    if (filter == 1 && f.severity != Severity::warning) continue;
    auto* item = new QListWidgetItem(q(finding_line(f)), list_);
    item->setData(photo_role, q(f.photo));
    if (f.severity == Severity::error) item->setForeground(QColor("#D32F2F"));
    else if (f.severity == Severity::warning) item->setForeground(QColor("#B26A00"));
  }
}
