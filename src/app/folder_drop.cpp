/*
 * An event filter on the application object sees a drag before the widget under it does. It passes
 * on what is not a drag of URLs over this window, asks accepting_ whether a folder may be taken
 * now, and on a drop lets dropped_folder judge the URLs; the answer goes to choose_ or refuse_.
 * The filter is a child of the window and is deleted with it.
 */
#include "app/folder_drop.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QWidget>

namespace {

// Watches the drags of the whole application: a drag over a field of the window reaches the
// field first (a text field would paste the path), so it is taken before any widget sees it.
class FolderDrop final : public QObject {
 public:
  FolderDrop(QWidget* window, std::function<bool()> accepting, std::function<void(const QString&)> choose,
             std::function<void(const QString&)> refuse)
      : QObject(window), window_(window), accepting_(std::move(accepting)), choose_(std::move(choose)),
        refuse_(std::move(refuse)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // The drag events derive from QDropEvent, so the cast holds after the type check.
    auto* drop = static_cast<QDropEvent*>(event);
    // Dragged text still reaches the fields, and a dialog is its own window(), so drags over it
    // pass too.
    if (widget == nullptr || widget->window() != window_ || !drop->mimeData()->hasUrls()) return false;
    if (!accepting_()) {
      drop->ignore();
      return true;
    }
    // Enter and move are accepted even for items that will be refused: without that Qt sends no
    // drop, and the refusal would not be shown.
    drop->acceptProposedAction();
    if (type == QEvent::Drop) {
      const DroppedFolder dropped = dropped_folder(drop->mimeData()->urls());
      if (dropped.folder.isEmpty())
        refuse_(dropped.refusal);
      else
        choose_(dropped.folder);
    }
    return true;
  }

 private:
  QWidget* window_;
  std::function<bool()> accepting_;
  std::function<void(const QString&)> choose_;
  std::function<void(const QString&)> refuse_;
};

}  // namespace

DroppedFolder dropped_folder(const QList<QUrl>& urls) {
  if (urls.size() != 1) return {{}, "フォルダを1つだけドロップしてください"};
  const QUrl& url = urls.front();
  if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isDir())
    return {{}, "ドロップできるのは工事名称フォルダだけです"};
  return {QDir::cleanPath(url.toLocalFile()), {}};
}

void accept_folder_drops(QWidget* window, std::function<bool()> accepting,
                         std::function<void(const QString&)> choose,
                         std::function<void(const QString&)> refuse) {
  window->setAcceptDrops(true);
  qApp->installEventFilter(new FolderDrop(window, std::move(accepting), std::move(choose), std::move(refuse)));
}
