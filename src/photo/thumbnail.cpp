/*
 * Gets a small upright picture from the cheapest source that serves. A JPEG's metadata is read
 * from the open file first, and an embedded thumbnail that is long enough ends the work before the
 * whole file is loaded. Otherwise the bytes are read and decoded at a reduced DCT scale. A HEIF
 * file is loaded whole before its embedded thumbnail is tried. Exceptions end as the failure text
 * of the result.
 */
#include "photo/thumbnail.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "photo/blackboard.h"
#include "photo/exif_block.h"
#include "photo/heic_decode.h"
#include "photo/heif_support.h"
#include "photo/jpeg_codec.h"
#include "photo/jpeg_decoder.h"
#include "photo/jpeg_segments.h"
#include "photo/photo_limits.h"
#include "photo/photo_turn.h"
#include "platform/regular_file.h"

namespace {

// The longer side kept at least `size`: the shorter one asks nothing.
ScaledSize least_of(int width, int height, int size) {
  // A 0 means no demand on that side: with size 320, a 4000 x 3000 photo gives {320, 0} and a 3000
  // x 4000 one {0, 320}.
  return width >= height ? ScaledSize{size, 0} : ScaledSize{0, size};
}

RgbImage decoded_keeping(const unsigned char* data, std::size_t size, int longer_side) {
  JpegDecoder decoder(data, size);
  RgbImage rgb;
  decoder.read_rgb(dct_scale_keeping(decoder.width(), decoder.height(),
                                     least_of(decoder.width(), decoder.height(), longer_side)),
                   rgb);
  return rgb;
}

// The EXIF block's own thumbnail when it is large enough to show, else empty (also when it is
// damaged: the photo itself is decoded then).
RgbImage exif_thumbnail(const std::string& exif_block, int size) {
  if (exif_block.empty()) return {};
  try {
    const ExifDataPtr data = load_exif_entries(exif_block);
    if (!data || data->size == 0 || !looks_like_jpeg(data->data, data->size)) return {};
    JpegDecoder decoder(data->data, data->size);
    // The header alone decides, before any pixel is decoded: a 160 x 120 thumbnail serves a size
    // of 160 but not 161.
    if (std::max(decoder.width(), decoder.height()) < size) return {};
    RgbImage rgb;
    decoder.read_rgb(1, rgb);
    return rgb;
  } catch (const std::exception&) {
    return {};
  }
}

void turn(RgbImage& image, PhotoTurn turn) {
  if (image.rgb.empty() || turn.is_identity()) return;
  RgbImage scratch;
  turn_rgb(image, turn, scratch);
}

}  // namespace

PhotoThumbnail read_photo_thumbnail(const std::filesystem::path& photo, int size, int ledger_turn) {
  PhotoThumbnail thumbnail;
  try {
    // One opening: the headers first, and the whole photo only when they hold no thumbnail.
    const RegularFile file(photo);
    std::vector<unsigned char> head(std::min<std::uint64_t>(file.size(), 16));
    // A file shorter than 16 bytes, or a short read, leaves only the bytes really read for the
    // signature test.
    head.resize(file.read_at(0, head.data(), head.size()));
    PhotoTurn orientation;
    if (looks_like_jpeg(head.data(), head.size())) {
      const JpegMetadata metadata = read_jpeg_metadata(file);
      thumbnail.blackboard = blackboard_of_packet(metadata.xmp).state == BlackboardReading::State::given;
      // The camera's orientation comes first and the ledger's turn is added to it. Both the
      // embedded thumbnail and the full decode further down use the result.
      orientation = turned_further(turn_of_orientation(exif_orientation(metadata.exif)), ledger_turn);
      thumbnail.image = exif_thumbnail(metadata.exif, size);
      thumbnail.from_exif = !thumbnail.image.rgb.empty();
      if (thumbnail.from_exif) {
        turn(thumbnail.image, orientation);
        return thumbnail;
      }
    }
    // Must come before the buffer is allocated, since the file's size decides how much memory is
    // taken.
    check_photo_file_size(file.size());
    std::vector<unsigned char> bytes(static_cast<std::size_t>(file.size()));
    bytes.resize(file.read_at(0, bytes.data(), bytes.size()));
    if (looks_like_jpeg(bytes.data(), bytes.size())) {
      thumbnail.image = decoded_keeping(bytes.data(), bytes.size(), size);
      turn(thumbnail.image, orientation);
    } else if (looks_like_heif(bytes.data(), bytes.size())) {
      // A HEIC comes upright from libheif; its EXIF thumbnail is left as it is.
      thumbnail.image = exif_thumbnail(exif_block_of(bytes.data(), bytes.size()), size);
      thumbnail.from_exif = !thumbnail.image.rgb.empty();
      if (!thumbnail.from_exif) decode_heic(bytes.data(), bytes.size(), thumbnail.image);
      // Starts from no turn, so only ledger_turn applies, whichever source gave the picture.
      turn(thumbnail.image, turned_further({}, ledger_turn));
    } else {
      thumbnail.failure = "JPEGでもHEICでもありません";
    }
  } catch (const std::exception& e) {
    // Drops a picture that was set before the exception; blackboard keeps what was already read.
    thumbnail.image = {};
    thumbnail.from_exif = false;
    thumbnail.failure = e.what();
  }
  return thumbnail;
}

RgbImage decoded_at_least(const unsigned char* data, std::size_t size, int least_width) {
  JpegDecoder decoder(data, size);
  RgbImage rgb;
  decoder.read_rgb(dct_scale_keeping(decoder.width(), decoder.height(), {least_width, 0}), rgb);
  return rgb;
}
