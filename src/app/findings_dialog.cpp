/*
 * Shows a report as an icon and summary, with a read-only text box when there are details and a
 * button that swaps in the full list when it differs. The constructor builds the widgets and sizes
 * the dialog before its window frame is known. Once shown, the dialog measures the frame and runs
 * the same sizing again, so that frame and content together fit the screen.
 */
#include "app/findings_dialog.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int margin_on_screen = 48;
constexpr int preferred_width = 900;
constexpr int preferred_height = 560;

}  // namespace

QSize room_on_screen(const QWidget* widget) {
  const QScreen* screen = widget != nullptr && widget->screen() != nullptr ? widget->screen()
                                                                           : QGuiApplication::primaryScreen();
  const QSize available = screen->availableGeometry().size();
  // The margin is the total for both sides: 1024x600 available leaves 976x552.
  return {available.width() - margin_on_screen, available.height() - margin_on_screen};
}

FindingsDialog::FindingsDialog(QWidget* parent, const QString& title, const ReportText& report) : QDialog(parent) {
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);

  auto* head = new QHBoxLayout;
  auto* icon = new QLabel(this);
  const QStyle::StandardPixmap pixmap = report.error ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxInformation;
  const int icon_size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  icon->setPixmap(style()->standardIcon(pixmap, nullptr, this).pixmap(icon_size, icon_size));
  icon->setAlignment(Qt::AlignTop);
  head->addWidget(icon);
  auto* summary = new QLabel(report.summary, this);
  summary->setWordWrap(true);
  summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
  head->addWidget(summary, 1);
  layout->addLayout(head);

  if (!report.details.isEmpty()) {
    findings_ = new QPlainTextEdit(report.details, this);
    findings_->setReadOnly(true);
    findings_->setLineWrapMode(QPlainTextEdit::WidgetWidth);  // long paths wrap instead of widening the box
    layout->addWidget(findings_, 1);
  }

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  // Without details there is no text box to refill, so the button is offered only when findings_
  // exists.
  if (findings_ != nullptr && !report.all_details.isEmpty() && report.all_details != report.details) {
    show_all_ = buttons->addButton(QStringLiteral("すべて表示"), QDialogButtonBox::ActionRole);
    // Copied into the handler because the report is only a reference and may be gone by the time
    // of the click.
    const QString all = report.all_details;
    connect(show_all_, &QPushButton::clicked, this, [this, all] {
      findings_->setPlainText(all);
      show_all_->setEnabled(false);
    });
  }
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);

  fit_to_screen(QSize());
}

void FindingsDialog::fit_to_screen(const QSize& frame) {
  const QSize room = room_on_screen(parentWidget() != nullptr ? parentWidget() : this) - frame;
  setMaximumSize(room);
  // The text box asks for the preferred size, a bare summary for its layout's own. Room of 976x552
  // less a 2x32 frame cuts 900x560 to 900x520.
  const QSize wanted = findings_ != nullptr ? QSize(preferred_width, preferred_height) : sizeHint();
  resize(wanted.boundedTo(room));
}

void FindingsDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The window frame is known once the dialog is on screen; the whole window has to fit.
  const QSize frame = frameGeometry().size() - geometry().size();
  if (!frame.isEmpty()) fit_to_screen(frame);
}
