#include "app/photo_view_thumbnails.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "photo/blackboard.h"
#include "photo/exif_block.h"
#include "photo/heic_decode.h"
#include "photo/heif_support.h"
#include "photo/jpeg_decoder.h"
#include "photo/jpeg_segments.h"
#include "photo/rgb_image.h"

namespace {

std::vector<unsigned char> file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

QImage fitted(const QImage& image) {
  if (image.isNull() || (image.width() <= thumbnail_size && image.height() <= thumbnail_size)) return image;
  return image.scaled(thumbnail_size, thumbnail_size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage image_of(const RgbImage& rgb) {
  return QImage(rgb.rgb.data(), rgb.width, rgb.height, rgb.width * 3, QImage::Format_RGB888).copy();
}

QImage exif_thumbnail(const std::filesystem::path& path) {
  try {
    const ExifDataPtr data = load_exif_entries(read_exif_block(path));
    if (!data || data->size == 0) return {};
    const QImage image = QImage::fromData(data->data, static_cast<int>(data->size), "JPEG");
    if (std::max(image.width(), image.height()) < thumbnail_size) return {};
    return image;
  } catch (const std::exception&) {
    return {};
  }
}

// The largest DCT scale that keeps the longer side at least thumbnail_size.
int denominator_for(int width, int height) {
  int denominator = 8;
  while (denominator > 1 && std::max(width, height) / denominator < thumbnail_size) denominator /= 2;
  return denominator;
}

}  // namespace

Thumbnail make_thumbnail(const std::filesystem::path& photo) {
  Thumbnail thumbnail;
  thumbnail.blackboard = read_blackboard(photo).state == BlackboardReading::State::given;
  if (QImage exif = exif_thumbnail(photo); !exif.isNull()) {
    thumbnail.image = fitted(exif);
    thumbnail.from_exif = true;
    return thumbnail;
  }
  try {
    const std::vector<unsigned char> bytes = file_bytes(photo);
    RgbImage rgb;
    if (looks_like_jpeg(bytes.data(), bytes.size())) {
      JpegDecoder decoder(bytes.data(), bytes.size());
      decoder.read_rgb(denominator_for(decoder.width(), decoder.height()), rgb);
    } else if (looks_like_heif(bytes.data(), bytes.size())) {
      decode_heic(bytes.data(), bytes.size(), rgb);
    }
    thumbnail.image = fitted(image_of(rgb));
  } catch (const std::exception&) {
  }
  return thumbnail;
}

ThumbnailLoader::ThumbnailLoader(QObject* parent) : QObject(parent) {}

ThumbnailLoader::~ThumbnailLoader() {
  pool_.clear();
  pool_.waitForDone();
}

void ThumbnailLoader::request(int index, const std::filesystem::path& photo) {
  const int generation = generation_;
  // The destructor waits for the workers, so `this` outlives every task; a result queued to
  // a loader that is gone meanwhile is dropped by Qt with it.
  pool_.start([this, index, photo, generation] {
    Thumbnail thumbnail = make_thumbnail(photo);
    QMetaObject::invokeMethod(
        this,
        [this, index, generation, thumbnail = std::move(thumbnail)] {
          if (generation_ == generation) emit ready(index, thumbnail);
        },
        Qt::QueuedConnection);
  });
}

void ThumbnailLoader::cancel() { pool_.clear(); }

void ThumbnailLoader::new_generation() {
  pool_.clear();
  ++generation_;
}
