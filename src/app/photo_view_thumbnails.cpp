#include "app/photo_view_thumbnails.h"

#include <algorithm>
#include <vector>

#include <QTransform>

#include "photo/blackboard.h"
#include "photo/exif_block.h"
#include "photo/heic_decode.h"
#include "photo/heif_support.h"
#include "photo/jpeg_decoder.h"
#include "photo/jpeg_segments.h"
#include "photo/photo_limits.h"
#include "photo/photo_turn.h"
#include "photo/rgb_image.h"
#include "platform/regular_file.h"

namespace {

QImage fitted(const QImage& image) {
  if (image.isNull() || (image.width() <= thumbnail_size && image.height() <= thumbnail_size)) return image;
  return image.scaled(thumbnail_size, thumbnail_size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage image_of(const RgbImage& rgb) {
  return QImage(rgb.rgb.data(), rgb.width, rgb.height, rgb.width * 3, QImage::Format_RGB888).copy();
}

// The largest DCT scale that keeps the longer side at least thumbnail_size.
int denominator_for(int width, int height) {
  int denominator = 8;
  while (denominator > 1 && std::max(width, height) / denominator < thumbnail_size) denominator /= 2;
  return denominator;
}

// A JPEG decoded at the scale that leaves it just above the thumbnail's size.
QImage decoded(const unsigned char* data, std::size_t size) {
  JpegDecoder decoder(data, size);
  RgbImage rgb;
  decoder.read_rgb(denominator_for(decoder.width(), decoder.height()), rgb);
  return image_of(rgb);
}

// The EXIF block's own thumbnail when it is large enough to show, else null (also when it is
// damaged: the photo itself is decoded then).
QImage exif_thumbnail(const std::string& exif_block) {
  if (exif_block.empty()) return {};
  try {
    const ExifDataPtr data = load_exif_entries(exif_block);
    if (!data || data->size == 0 || !looks_like_jpeg(data->data, data->size)) return {};
    JpegDecoder decoder(data->data, data->size);
    if (std::max(decoder.width(), decoder.height()) < thumbnail_size) return {};
    RgbImage rgb;
    decoder.read_rgb(1, rgb);
    return image_of(rgb);
  } catch (const std::exception&) {
    return {};
  }
}

// The picture as the ledger places it: a JPEG's EXIF Orientation applied, its EXIF thumbnail
// turned the same way (a HEIC comes upright from libheif, its thumbnail is left as it is).
QImage turned(const QImage& image, PhotoTurn turn) {
  if (image.isNull() || turn.is_identity()) return image;
  const QImage mirrored = turn.mirrored ? image.mirrored(true, false) : image;
  return turn.quarter_turns == 0 ? mirrored : mirrored.transformed(QTransform().rotate(90.0 * turn.quarter_turns));
}

}  // namespace

Thumbnail make_thumbnail(const std::filesystem::path& photo) {
  Thumbnail thumbnail;
  try {
    // One opening: the headers first, and the whole photo only when they hold no thumbnail.
    const RegularFile file(photo);
    std::vector<unsigned char> head(std::min<std::uint64_t>(file.size(), 16));
    head.resize(file.read_at(0, head.data(), head.size()));
    PhotoTurn turn;
    if (looks_like_jpeg(head.data(), head.size())) {
      const JpegMetadata metadata = read_jpeg_metadata(file);
      thumbnail.blackboard = blackboard_of_packet(metadata.xmp).state == BlackboardReading::State::given;
      turn = turn_of_orientation(exif_orientation(metadata.exif));
      thumbnail.image = turned(fitted(exif_thumbnail(metadata.exif)), turn);
      thumbnail.from_exif = !thumbnail.image.isNull();
      if (thumbnail.from_exif) return thumbnail;
    }
    check_photo_file_size(file.size());
    std::vector<unsigned char> bytes(static_cast<std::size_t>(file.size()));
    bytes.resize(file.read_at(0, bytes.data(), bytes.size()));
    if (looks_like_jpeg(bytes.data(), bytes.size())) {
      thumbnail.image = turned(fitted(decoded(bytes.data(), bytes.size())), turn);
    } else if (looks_like_heif(bytes.data(), bytes.size())) {
      thumbnail.image = fitted(exif_thumbnail(exif_block_of(bytes.data(), bytes.size())));
      thumbnail.from_exif = !thumbnail.image.isNull();
      if (!thumbnail.from_exif) {
        RgbImage rgb;
        decode_heic(bytes.data(), bytes.size(), rgb);
        thumbnail.image = fitted(image_of(rgb));
      }
    }
  } catch (const std::exception&) {
    // a photo that cannot be read or decoded shows as an empty frame; its findings say why
  }
  return thumbnail;
}

ThumbnailLoader::ThumbnailLoader(QObject* parent) : QObject(parent) {
  // With many cores one is left to the window's thread, which takes in and draws what the
  // workers make; with few, every core decodes.
  const int cores = QThread::idealThreadCount();
  pool_.setMaxThreadCount(cores >= 4 ? cores - 1 : std::max(1, cores));
}

ThumbnailLoader::~ThumbnailLoader() {
  cancel();
  pool_.waitForDone();
}

void ThumbnailLoader::request(int index, const std::filesystem::path& photo) {
  const std::lock_guard lock(mutex_);
  if (!in_hand_.insert(index).second) return;
  queue_.push_back({index, photo});
  if (workers_ < pool_.maxThreadCount()) {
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
    const int generation = generation_;
    Thumbnail thumbnail = make_thumbnail(next.photo);
    {
      const std::lock_guard lock(mutex_);
      if (generation == generation_) in_hand_.erase(next.index);
    }
    // A result queued to a loader that is gone meanwhile is dropped by Qt with it.
    QMetaObject::invokeMethod(
        this,
        [this, index = next.index, generation, thumbnail = std::move(thumbnail)] {
          if (generation_ == generation) emit ready(index, thumbnail);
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
  ++generation_;
}

bool ThumbnailLoader::busy() const {
  const std::lock_guard lock(mutex_);
  return !in_hand_.empty();
}
