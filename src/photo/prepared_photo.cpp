#include "photo/prepared_photo.h"

#include <fstream>
#include <stdexcept>

#include "photo/exif_date.h"
#include "photo/heic_decode.h"
#include "photo/heif_support.h"
#include "photo/jpeg_codec.h"
#include "photo/placement_math.h"
#include "photo/resample.h"
#include "photo/signboard.h"

namespace {

// A HEIC photo passes through a JPEG of this quality first, so its pixels are those its JPEG
// copy would have.
constexpr int heic_copy_qual = 75;

std::vector<unsigned char> read_whole_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw std::runtime_error("cannot open file");
  std::streamoff size = in.tellg();
  if (size < 0) throw std::runtime_error("cannot read file");
  std::vector<unsigned char> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) throw std::runtime_error("cannot read file");
  return bytes;
}

bool looks_like_jpeg(const std::vector<unsigned char>& bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// Pixel buffers kept by each thread from photo to photo: fresh memory costs a page fault per
// 4 KiB, a good part of a photo's time.
struct Workspace {
  RgbImage decoded;
  RgbImage scaled;
};

Workspace& workspace() {
  thread_local Workspace w;
  return w;
}

}  // namespace

PreparedPhoto prepare_photo(const PhotoRequest& request, const LedgerFont& font) {
  std::vector<unsigned char> jpeg = read_whole_file(request.listed_path);
  Workspace& ws = workspace();
  if (!looks_like_jpeg(jpeg)) {
    if (!looks_like_heif(jpeg.data(), jpeg.size())) throw std::runtime_error("cannot identify image file");
    decode_heic(jpeg.data(), jpeg.size(), ws.decoded);
    jpeg = encode_jpeg(ws.decoded, heic_copy_qual);
  }

  JpegSize stored = read_jpeg_size(jpeg.data(), jpeg.size());
  ScaledSize target = scaled_size(stored.width, stored.height);
  decode_jpeg(jpeg.data(), jpeg.size(), dct_scale_denominator(stored.width, stored.height, target), ws.decoded);
  resample_cubic(ws.decoded, target, ws.scaled);

  PreparedPhoto photo;
  photo.width = target.width;
  photo.height = target.height;
  photo.board_drawn = request.board.corner != Corner::none && draw_signboard(ws.scaled, request.board, font);
  photo.jpeg = encode_jpeg(ws.scaled, photo.board_drawn ? signboard_qual : photo_qual);
  photo.shoot_date = get_exif_datetime(request.listed_path, 1);
  return photo;
}
