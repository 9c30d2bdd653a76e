#include "photo/plane_scaler.h"

extern "C" {
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Catmull-Rom: B = 0, C = 0.5 (libswscale's own default C is 0.6, a little sharper).
constexpr double catmull_rom[2] = {0.0, 0.5};
// Integer arithmetic rounded exactly, with no CPU-specific shortcuts.
constexpr int scale_flags = SWS_BICUBIC | SWS_ACCURATE_RND | SWS_BITEXACT;
// Rows narrower than this are copied into rows this wide (see PlaneScaler::scale).
constexpr int wide_row = 64;

std::string size_text(ScaledSize s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// libswscale reports failures by its return values, which become exceptions here; its log
// lines (an unaligned row is only slower) would mix into the program's own output.
void quiet_library_log() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

}  // namespace

void PlaneScaler::FreeContext::operator()(SwsContext* context) const { sws_freeContext(context); }

PlaneScaler::PlaneScaler(ScaledSize from, ScaledSize to) : from_(from), to_(to) {
  quiet_library_log();
  context_.reset(sws_getContext(from.width, from.height, AV_PIX_FMT_GRAY8, to.width, to.height, AV_PIX_FMT_GRAY8,
                                scale_flags, nullptr, nullptr, catmull_rom));
  if (!context_) throw std::runtime_error("画像を縮小できません: " + size_text(from) + " → " + size_text(to));
}

int PlaneScaler::scale_rows(const unsigned char* src, int src_stride, int first_row, int row_count,
                            unsigned char* dst, int dst_stride) const {
  const uint8_t* const src_planes[4] = {src, nullptr, nullptr, nullptr};
  const int src_strides[4] = {src_stride, 0, 0, 0};
  uint8_t* const dst_planes[4] = {dst, nullptr, nullptr, nullptr};
  const int dst_strides[4] = {dst_stride, 0, 0, 0};
  return sws_scale(context_.get(), src_planes, src_strides, first_row, row_count, dst_planes, dst_strides);
}

void PlaneScaler::scale(const unsigned char* src, int src_stride, unsigned char* dst, int dst_stride) const {
  // libswscale's vector code reads and writes up to 16 bytes past the end of a row. Within a
  // plane that is the next row, but a plane only a few pixels wide can be overrun as a whole:
  // such planes pass through copies with wide rows and a spare row.
  std::vector<unsigned char> wide_src, wide_dst;
  if (from_.width < wide_row) {
    wide_src.resize(static_cast<size_t>(wide_row) * (from_.height + 1));
    for (int y = 0; y < from_.height; ++y)
      std::memcpy(&wide_src[static_cast<size_t>(y) * wide_row], src + static_cast<size_t>(y) * src_stride,
                  static_cast<size_t>(from_.width));
    src = wide_src.data();
    src_stride = wide_row;
  }
  unsigned char* out = dst;
  int out_stride = dst_stride;
  if (to_.width < wide_row) {
    wide_dst.resize(static_cast<size_t>(wide_row) * (to_.height + 1));
    out = wide_dst.data();
    out_stride = wide_row;
  }
  const int rows = scale_rows(src, src_stride, 0, from_.height, out, out_stride);
  if (rows != to_.height)
    throw std::runtime_error("画像を縮小できません: " + size_text(from_) + " → " + size_text(to_) + " で " +
                             std::to_string(rows) + " 行しか得られませんでした");
  if (out != dst)
    for (int y = 0; y < to_.height; ++y)
      std::memcpy(dst + static_cast<size_t>(y) * dst_stride, &out[static_cast<size_t>(y) * out_stride],
                  static_cast<size_t>(to_.width));
}

bool PlaneScaler::takes_bands(ScaledSize from, ScaledSize to) { return from.width >= wide_row && to.width >= wide_row; }

int PlaneScaler::scale_band(const unsigned char* src, int src_stride, int first_row, int row_count,
                            unsigned char* dst, int dst_stride) const {
  const int rows = scale_rows(src, src_stride, first_row, row_count, dst, dst_stride);
  if (rows < 0) throw std::runtime_error("画像を縮小できません: " + size_text(from_) + " → " + size_text(to_));
  return rows;
}
