#include "app/photo_view_thumbnails.h"

#include <algorithm>
#include <vector>

#include "photo/thumbnail.h"

namespace {

QImage fitted(const QImage& image) {
  if (image.isNull() || (image.width() <= thumbnail_size && image.height() <= thumbnail_size)) return image;
  return image.scaled(thumbnail_size, thumbnail_size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage image_of(const RgbImage& rgb) {
  if (rgb.rgb.empty()) return {};
  return QImage(rgb.rgb.data(), rgb.width, rgb.height, rgb.width * 3, QImage::Format_RGB888).copy();
}

}  // namespace

Thumbnail make_thumbnail(const std::filesystem::path& photo, int turn) {
  // A photo that cannot be read or decoded shows as an empty frame; its findings say why.
  const PhotoThumbnail read = read_photo_thumbnail(photo, thumbnail_size, turn);
  return {fitted(image_of(read.image)), read.from_exif, read.blackboard, turn};
}

ThumbnailLoader::ThumbnailLoader(QThreadPool& pool, int workers, QObject* parent)
    : QObject(parent), pool_(pool), max_workers_(std::max(1, workers)) {}

ThumbnailLoader::~ThumbnailLoader() {
  // The workers hold `this`: the last of them is waited for.
  cancel();
  for (;;) {
    {
      const std::lock_guard lock(mutex_);
      if (workers_ == 0) break;
    }
    QThread::msleep(1);
  }
}

void ThumbnailLoader::request(int index, const std::filesystem::path& photo, int turn) {
  const std::lock_guard lock(mutex_);
  if (!in_hand_.insert(index).second) return;
  queue_.push_back({index, photo, turn, generation_});
  if (workers_ < max_workers_) {
    ++workers_;
    // The destructor waits for the workers, so `this` outlives every task.
    pool_.start([this] { work(); });
  }
}

void ThumbnailLoader::work() {
  for (;;) {
    Request next;
    {
      const std::lock_guard lock(mutex_);
      if (queue_.empty()) {
        --workers_;
        return;
      }
      next = std::move(queue_.front());
      queue_.pop_front();
    }
    Thumbnail thumbnail = make_thumbnail(next.photo, next.turn);
    // A result queued to a loader that is gone meanwhile is dropped by Qt with it. The photo
    // stays in hand until the window's thread takes it, so a request that comes meanwhile (the
    // list shown after the scan asked for its first screen) does not make it again.
    QMetaObject::invokeMethod(
        this,
        [this, index = next.index, generation = next.generation, thumbnail = std::move(thumbnail)] {
          {
            const std::lock_guard lock(mutex_);
            if (generation != generation_) return;
            in_hand_.erase(index);
          }
          emit ready(index, thumbnail);
        },
        Qt::QueuedConnection);
  }
}

void ThumbnailLoader::cancel() {
  const std::lock_guard lock(mutex_);
  for (const Request& dropped : queue_) in_hand_.erase(dropped.index);
  queue_.clear();
}

void ThumbnailLoader::new_generation() {
  const std::lock_guard lock(mutex_);
  queue_.clear();
  in_hand_.clear();
  generation_ = latest_.next();
}

bool ThumbnailLoader::busy() const {
  const std::lock_guard lock(mutex_);
  return !in_hand_.empty();
}
