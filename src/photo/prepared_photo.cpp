#include "photo/prepared_photo.h"

#include <string_view>

#include "photo/blackboard.h"
#include "photo/jpeg_segments.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "photo/counting_gate.h"
#include "photo/exif_date.h"
#include "photo/heic_decode.h"
#include "photo/heif_support.h"
#include "photo/jpeg_codec.h"
#include "photo/jpeg_decoder.h"
#include "photo/jpeg_segments.h"
#include "photo/photo_limits.h"
#include "photo/photo_turn.h"
#include "photo/photo_workspace.h"
#include "photo/resample.h"
#include "photo/scaled_size.h"
#include "photo/signboard.h"
#include "platform/regular_file.h"

namespace {

// A JPEG is decoded as it is read, a block at a time, so a worker never holds a whole camera
// file (a few MB each, one per worker); only its header segments' EXIF and XMP are kept.
constexpr std::size_t photo_block_bytes = 256 * 1024;

// What a failed open or read of the photo file says.
[[noreturn]] void cannot_open(const std::exception& e) {
  throw std::runtime_error(std::string("写真を開けません: ") + e.what());
}

// Opened through the platform's guarded open: a FIFO or device named like a photo fails here
// instead of blocking the run or feeding it endless data.
std::unique_ptr<RegularFile> open_photo_file(const std::filesystem::path& path) {
  try {
    auto file = std::make_unique<RegularFile>(path);
    refuse_larger_than(*file, max_photo_file_bytes);
    return file;
  } catch (const std::exception& e) {
    cannot_open(e);
  }
}

// Reads `file` into `buffer` from `offset`, a block at a time.
JpegDecoder::Input block_reader(const RegularFile& file, std::vector<unsigned char>& buffer) {
  return [&file, &buffer, offset = std::uint64_t{0}]() mutable -> std::span<const unsigned char> {
    buffer.resize(photo_block_bytes);
    std::size_t got = 0;
    try {
      got = file.read_at(offset, buffer.data(), buffer.size());
    } catch (const std::exception& e) {
      cannot_open(e);
    }
    offset += got;
    return {buffer.data(), got};
  };
}

// Decodes and scales a JPEG to its size in the ledger, upright as stored: into
// ws.scaled_planes (returns true) or, for JPEGs not scaled as Y, Cb, Cr (CMYK), into ws.scaled.
bool decode_scaled_jpeg(JpegDecoder& decoder, const ScaledSize& target, PhotoWorkspace& ws) {
  const int denominator = dct_scale_denominator(decoder.width(), decoder.height(), target);
  if (decode_resampled_planes(decoder, denominator, target, ws.scaled_planes, ws)) return true;
  decoder.read_rgb(denominator, ws.decoded);
  resample_cubic(ws.decoded, target, ws.scaled, ws);
  return false;
}

// Decodes and scales the HEIC photo in the workspace's file into ws.scaled; its rotation is
// libheif's, applied in its decode. libheif's planes go to the scaler where they lie.
ScaledSize decode_scaled_heic(PhotoWorkspace& ws) {
  HeicPlanes picture;
  if (decode_heic_planes(ws.file.data(), ws.file.size(), picture, ws.decoded)) {
    const ScaledSize target = scaled_size(picture.width, picture.height);
    resample_rgb_planes_in_place({picture.width, picture.height}, picture.planes, picture.strides, target, ws.scaled,
                                 ws);
    return target;
  }
  const ScaledSize target = scaled_size(ws.decoded.width, ws.decoded.height);
  resample_cubic(ws.decoded, target, ws.scaled, ws);
  return target;
}

}  // namespace

PreparedPhoto prepare_photo(const PhotoRequest& request, const LedgerFont& font, PhotoWorkspace& ws,
                            CountingGate* board_gate) {
  const std::unique_ptr<RegularFile> file = open_photo_file(request.listed_path);
  unsigned char start[16];
  std::size_t start_size = 0;
  try {
    start_size = file->read_at(0, start, sizeof start);
  } catch (const std::exception& e) {
    cannot_open(e);
  }
  std::optional<JpegMetadata> metadata;
  std::optional<ShootDateTime> shot;
  ScaledSize target;
  bool in_planes = false;
  if (looks_like_jpeg(start, start_size)) {
    try {
      metadata = read_jpeg_metadata(*file);
    } catch (const std::exception& e) {
      cannot_open(e);
    }
    shot = exif_shoot_date(metadata->exif).date;
    // One decoder reads the header once, for the size and for whichever decode follows.
    JpegDecoder decoder(block_reader(*file, ws.file));
    target = scaled_size(decoder.width(), decoder.height());
    in_planes = decode_scaled_jpeg(decoder, target, ws);
  } else {
    // libheif takes the file whole.
    try {
      read_whole_file(*file, ws.file);
    } catch (const std::exception& e) {
      cannot_open(e);
    }
    if (!looks_like_heif(ws.file.data(), ws.file.size())) throw std::runtime_error("JPEGでもHEICでもありません");
    shot = shoot_date_of(ws.file.data(), ws.file.size()).date;
    target = decode_scaled_heic(ws);
  }
  // A JPEG's EXIF Orientation is applied here; a HEIC's rotation is libheif's, never again.
  PhotoTurn turn;
  if (metadata) turn = turn_of_orientation(exif_orientation(metadata->exif));
  turn = turned_further(turn, request.turn_degrees);
  PreparedPhoto photo;
  photo.width = turn.swaps_sides() ? target.height : target.width;
  photo.height = turn.swaps_sides() ? target.width : target.height;
  // The scaled pixels are turned, a fraction of the full-size ones; the board then goes into
  // the upright picture's corner.
  if (in_planes) {
    turn_planes(ws.scaled_planes, turn, ws.turned_planes);
  } else {
    turn_rgb(ws.scaled, turn, ws.turned);
  }
  if (request.board.corner != Corner::none) {
    // A board is drawn on RGB pixels, the largest buffer of a photo: those of planes are made
    // for the board alone and released after it, so a worker keeps them only while drawing.
    const CountingGate::Pass pass(board_gate);
    RgbImage board_pixels;
    RgbImage& picture = in_planes ? board_pixels : ws.scaled;
    if (in_planes) planes_to_rgb(ws.scaled_planes, picture, ws);
    photo.board_drawn = draw_signboard(picture, request.board, font);
    photo.jpeg = encode_jpeg(picture, photo.board_drawn ? signboard_qual : photo_qual, ws);
  } else {
    photo.jpeg = in_planes ? encode_jpeg_planes(ws.scaled_planes, photo_qual, ws) : encode_jpeg(ws.scaled, photo_qual, ws);
  }
  photo.shoot_date = shot ? format_shoot_date(*shot, ShootDateForm::readable) : "";
  if (metadata) {
    init_blackboard_reading();
    const BlackboardReading reading = blackboard_of_packet(metadata->xmp);
    if (reading.state == BlackboardReading::State::given) {
      photo.board_place = reading.blackboard.shooting_spot;
      photo.board_management_value = management_value_text(reading.blackboard.measurement_items);
      photo.board_note = reading.blackboard.contractor_remarks;
    }
  }
  return photo;
}
