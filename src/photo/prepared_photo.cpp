#include "photo/prepared_photo.h"

#include <string_view>

#include "photo/blackboard.h"
#include "photo/jpeg_segments.h"

#include <optional>
#include <stdexcept>
#include <string>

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

// Read through the platform's guarded open: a FIFO or device named like a photo fails here
// instead of blocking the run or feeding it endless data.
void read_photo_file(const std::filesystem::path& path, std::vector<unsigned char>& bytes) {
  try {
    read_regular_file(path, bytes, max_photo_file_bytes);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("写真を開けません: ") + e.what());
  }
}

}  // namespace

namespace {

// Decodes and scales the photo in the workspace's file to its size in the ledger, upright as
// stored: into ws.scaled_planes (returns true) or, for photos not scaled as Y, Cb, Cr (CMYK
// JPEGs, HEICs), into ws.scaled. A JPEG's own metadata is read into `metadata`; a HEIC's rotation is libheif's,
// applied in its decode.
bool decode_scaled(PhotoWorkspace& ws, ScaledSize& target, std::optional<JpegMetadata>& metadata) {
  if (!looks_like_jpeg(ws.file.data(), ws.file.size())) {
    if (!looks_like_heif(ws.file.data(), ws.file.size())) throw std::runtime_error("JPEGでもHEICでもありません");
    // libheif's planes go to the scaler where they lie.
    HeicPlanes picture;
    if (decode_heic_planes(ws.file.data(), ws.file.size(), picture, ws.decoded)) {
      target = scaled_size(picture.width, picture.height);
      resample_rgb_planes_in_place({picture.width, picture.height}, picture.planes, picture.strides, target, ws.scaled,
                                   ws);
    } else {
      target = scaled_size(ws.decoded.width, ws.decoded.height);
      resample_cubic(ws.decoded, target, ws.scaled, ws);
    }
    return false;
  }
  // One decoder reads the header once, for the size and for whichever decode follows.
  JpegDecoder decoder(ws.file.data(), ws.file.size());
  target = scaled_size(decoder.width(), decoder.height());
  const int denominator = dct_scale_denominator(decoder.width(), decoder.height(), target);
  metadata = read_jpeg_metadata(std::string_view(reinterpret_cast<const char*>(ws.file.data()), ws.file.size()));
  // Colour and greyscale JPEGs are scaled as their planes; others (CMYK) as RGB pixels.
  if (decode_resampled_planes(decoder, denominator, target, ws.scaled_planes, ws)) return true;
  decoder.read_rgb(denominator, ws.decoded);
  resample_cubic(ws.decoded, target, ws.scaled, ws);
  return false;
}

}  // namespace

PreparedPhoto prepare_photo(const PhotoRequest& request, const LedgerFont& font, PhotoWorkspace& ws) {
  read_photo_file(request.listed_path, ws.file);
  ScaledSize target;
  std::optional<JpegMetadata> metadata;
  bool in_planes = decode_scaled(ws, target, metadata);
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
    if (in_planes) planes_to_rgb(ws.scaled_planes, ws.scaled, ws);
    in_planes = false;
    photo.board_drawn = draw_signboard(ws.scaled, request.board, font);
  }
  int quality = photo.board_drawn ? signboard_qual : photo_qual;
  photo.jpeg = in_planes ? encode_jpeg_planes(ws.scaled_planes, quality, ws) : encode_jpeg(ws.scaled, quality, ws);
  // From the bytes already read: the photo is opened once.
  const std::optional<ShootDateTime> shot = shoot_date_of(ws.file.data(), ws.file.size()).date;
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
