#include "app/read_only_look.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>

namespace {

void apply_look(QLineEdit* field) {
  QPalette palette = field->palette();
  const QPalette standard = QApplication::palette(field);
  // A disabled field keeps the style's own disabled look.
  for (const auto group : {QPalette::Active, QPalette::Inactive})
    palette.setColor(group, QPalette::Base,
                     standard.color(group, field->isReadOnly() ? QPalette::Window : QPalette::Base));
  field->setPalette(palette);
  // The text can be selected: the pointer says so, as over any text.
  field->setCursor(Qt::IBeamCursor);
}

class ReadOnlyLook final : public QObject {
 public:
  explicit ReadOnlyLook(QLineEdit* field) : QObject(field) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ReadOnlyChange) apply_look(static_cast<QLineEdit*>(watched));
    return false;
  }
};

}  // namespace

void follow_read_only_look(QLineEdit* field) {
  field->installEventFilter(new ReadOnlyLook(field));
  apply_look(field);
}
