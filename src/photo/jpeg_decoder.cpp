#include "photo/jpeg_decoder.h"

// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>
#include <turbojpeg.h>

#include <algorithm>
#include <csetjmp>
#include <exception>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "photo/photo_limits.h"

namespace {

// Warnings after which every pixel is still there: stray bytes before a marker (common in
// camera files), an unknown JFIF revision, and an Adobe transform code or ICC profile that
// libjpeg cannot read (colours are taken as they come; no profile is used anyway). Every
// other warning means data was lost or guessed.
bool is_harmless(int code) {
  return code == JWRN_EXTRANEOUS_DATA || code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM ||
         code == JWRN_BOGUS_ICC;
}

// libjpeg's message codes in the user's words; its own message follows in parentheses.
const char* jpeg_failure_reason(int code) {
  switch (code) {
    case JWRN_JPEG_EOF:    // the file ends before its image data does
    case JERR_INPUT_EOF:
    case JWRN_HIT_MARKER:  // the image data stops at a marker: cut and closed
      return "JPEGのデータが途中で切れています";
    case JERR_OUT_OF_MEMORY:
      return "メモリが足りません";
    default:
      return "JPEGのデータが壊れています";
  }
}

// Samples of the first component per sample of `c`, across and down: in the file, or in
// libjpeg's raw output after DCT scaling. 0 where they do not divide.
struct Ratio {
  int across = 0, down = 0;
};
Ratio sample_ratio(const jpeg_decompress_struct& info, const jpeg_component_info& c, bool scaled) {
  const int first = scaled ? info.min_DCT_scaled_size : 1, own = scaled ? c.DCT_scaled_size : 1;
  auto ratio = [&](int max_factor, int factor) {
    return (max_factor * first) % (factor * own) == 0 ? max_factor * first / (factor * own) : 0;
  };
  return {ratio(info.max_h_samp_factor, c.h_samp_factor), ratio(info.max_v_samp_factor, c.v_samp_factor)};
}

// The TurboJPEG subsampling of a YCbCr file's planes; -1 when it is none of them.
int file_subsampling(const jpeg_decompress_struct& info) {
  const Ratio luma = sample_ratio(info, info.comp_info[0], false);
  const Ratio cb = sample_ratio(info, info.comp_info[1], false), cr = sample_ratio(info, info.comp_info[2], false);
  if (luma.across != 1 || luma.down != 1 || cb.across != cr.across || cb.down != cr.down) return -1;
  struct Layout {
    int across, down, subsamp;
  };
  for (Layout l : {Layout{1, 1, TJSAMP_444}, Layout{2, 1, TJSAMP_422}, Layout{2, 2, TJSAMP_420},
                   Layout{1, 2, TJSAMP_440}, Layout{4, 1, TJSAMP_411}})
    if (l.across == cb.across && l.down == cb.down) return l.subsamp;
  return -1;
}

// One row of CMYK samples to RGB. Adobe's files store the inks inverted (255 is no ink).
void inks_to_rgb(const unsigned char* cmyk, int width, bool inverted, unsigned char* rgb) {
  for (int x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
    const int k = inverted ? cmyk[3] : 255 - cmyk[3];
    for (int i = 0; i < 3; ++i) {
      const int c = inverted ? cmyk[i] : 255 - cmyk[i];
      rgb[i] = static_cast<unsigned char>((c * k + 127) / 255);
    }
  }
}

}  // namespace

struct JpegDecoder::State {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  jpeg_progress_mgr progress{};
  std::jmp_buf back;  // where a failure inside libjpeg returns to
  std::string reason;  // why the step failed, in the user's words
  bool over_limit = false;  // the failure is a limit of ours, not damage
  jpeg_source_mgr source{};
  Input input;
  std::exception_ptr input_failure;  // what `input` threw
  static constexpr unsigned char end_of_image_bytes[2] = {0xFF, JPEG_EOI};
  static constexpr std::span<const unsigned char> end_of_image{end_of_image_bytes};

  ~State() { jpeg_destroy_decompress(&info); }

  // Runs one libjpeg step. A failure inside it comes back through `back` and leaves as an
  // exception; steps hold no objects with destructors, as the jump skips them.
  template <class Step>
  void run(Step&& step) {
    if (setjmp(back) != 0) {
      if (input_failure) std::rethrow_exception(input_failure);
      const std::string text = "JPEGを読み込めません: " + reason;
      if (over_limit) throw PhotoLimitExceeded(text);
      throw JpegDataError(text);
    }
    step();
  }

  static State& of(j_common_ptr info) { return *static_cast<State*>(info->client_data); }

  [[noreturn]] static void fail(j_common_ptr info) {
    State& s = of(info);
    char message[JMSG_LENGTH_MAX] = {};
    info->err->format_message(info, message);
    s.reason = std::string(jpeg_failure_reason(info->err->msg_code)) + "（" + message + "）";
    std::longjmp(s.back, 1);
  }

  static void emit_message(j_common_ptr info, int level) {
    if (level < 0 && !is_harmless(info->err->msg_code)) fail(info);
  }

  void start() {
    info.err = jpeg_std_error(&errors);
    errors.error_exit = fail;
    errors.emit_message = emit_message;
    info.client_data = this;
    run([&] { jpeg_create_decompress(&info); });
    progress.progress_monitor = watch_scans;
    info.progress = &progress;
  }

  void read_header() {
    run([&] { jpeg_read_header(&info, TRUE); });
    check_photo_pixels(info.image_width, info.image_height);
  }

  // The source manager over `input`. Its failure leaves through `back` and is thrown again.
  static void no_op(j_decompress_ptr) {}

  static boolean fill_input(j_decompress_ptr info) {
    State& s = *static_cast<State*>(info->client_data);
    std::span<const unsigned char> bytes;
    try {
      bytes = s.input();
    } catch (...) {
      s.input_failure = std::current_exception();
    }
    if (s.input_failure) std::longjmp(s.back, 1);
    if (bytes.empty()) {
      // As libjpeg's own sources do: a warning (lost data, so a failure here), then an EOI.
      info->err->msg_code = JWRN_JPEG_EOF;
      info->err->emit_message(reinterpret_cast<j_common_ptr>(info), -1);
      bytes = end_of_image;
    }
    s.source.next_input_byte = bytes.data();
    s.source.bytes_in_buffer = bytes.size();
    return TRUE;
  }

  static void skip_input(j_decompress_ptr info, long count) {
    State& s = *static_cast<State*>(info->client_data);
    while (count > 0 && static_cast<size_t>(count) > s.source.bytes_in_buffer) {
      count -= static_cast<long>(s.source.bytes_in_buffer);
      fill_input(info);
    }
    if (count <= 0) return;
    s.source.next_input_byte += count;
    s.source.bytes_in_buffer -= static_cast<size_t>(count);
  }

  static void watch_scans(j_common_ptr info) {
    State& s = of(info);
    if (s.info.input_scan_number <= max_progressive_scans) return;
    s.reason = "スキャンが " + std::to_string(max_progressive_scans) + " を超えています";
    s.over_limit = true;
    std::longjmp(s.back, 1);
  }
};

JpegDecoder::JpegDecoder(const unsigned char* data, std::size_t size) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.start();
  s.run([&] { jpeg_mem_src(&s.info, data, static_cast<unsigned long>(size)); });
  s.read_header();
}

JpegDecoder::JpegDecoder(Input input) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.start();
  s.input = std::move(input);
  s.source.init_source = State::no_op;
  s.source.fill_input_buffer = State::fill_input;
  s.source.skip_input_data = State::skip_input;
  s.source.resync_to_restart = jpeg_resync_to_restart;
  s.source.term_source = State::no_op;
  s.info.src = &s.source;
  s.read_header();
}

JpegDecoder::~JpegDecoder() = default;

int JpegDecoder::width() const { return static_cast<int>(state_->info.image_width); }
int JpegDecoder::height() const { return static_cast<int>(state_->info.image_height); }

// What libjpeg's raw output at 1/denominator becomes in the planes: their layout, and how
// many raw chroma samples are averaged into one, across and down.
struct JpegDecoder::PlaneGeometry {
  YuvImage layout;
  Ratio merge[3] = {{1, 1}, {1, 1}, {1, 1}};
};

bool JpegDecoder::plane_geometry(int denominator, PlaneGeometry& geometry) {
  jpeg_decompress_struct& info = state_->info;
  const bool grey = info.jpeg_color_space == JCS_GRAYSCALE && info.num_components == 1;
  const bool colour = info.jpeg_color_space == JCS_YCbCr && info.num_components == 3;
  if (!grey && !colour) return false;
  info.scale_num = 1;
  info.scale_denom = static_cast<unsigned>(denominator);
  info.raw_data_out = TRUE;
  state_->run([&] { jpeg_calc_output_dimensions(&info); });
  const int subsamp = grey ? TJSAMP_GRAY : file_subsampling(info);
  // libjpeg decodes the chroma of a DCT-scaled 4:2:0 photo at twice the chroma's scale; such
  // samples are averaged in pairs, across and down, back to the file's layout.
  Ratio* merge = geometry.merge;
  bool usable = subsamp >= 0 && sample_ratio(info, info.comp_info[0], true).across == 1 &&
                sample_ratio(info, info.comp_info[0], true).down == 1;
  for (int i = 1; i < info.num_components && usable; ++i) {
    const Ratio in_file = sample_ratio(info, info.comp_info[i], false);
    const Ratio raw = sample_ratio(info, info.comp_info[i], true);
    usable = raw.across > 0 && raw.down > 0 && in_file.across % raw.across == 0 && in_file.down % raw.down == 0;
    if (usable) merge[i] = {in_file.across / raw.across, in_file.down / raw.down};
    usable = usable && merge[i].across <= 2 && merge[i].down <= 2;
  }
  if (!usable) {
    info.raw_data_out = FALSE;
    return false;
  }
  geometry.layout.width = static_cast<int>(info.output_width);
  geometry.layout.height = static_cast<int>(info.output_height);
  // Greyscale goes on like colour, at 4:2:0 with neutral chroma.
  geometry.layout.subsamp = grey ? TJSAMP_420 : subsamp;
  return true;
}

bool JpegDecoder::plane_layout(int denominator, YuvImage& layout) {
  PlaneGeometry geometry;
  if (!plane_geometry(denominator, geometry)) return false;
  layout = geometry.layout;
  return true;
}

bool JpegDecoder::read_plane_bands(int denominator, YuvImage& layout, const PlaneBand& band) {
  PlaneGeometry geometry;
  if (!plane_geometry(denominator, geometry)) return false;
  layout = geometry.layout;
  jpeg_decompress_struct& info = state_->info;
  const Ratio* merge = geometry.merge;

  // libjpeg writes one row of whole blocks per component at a time into these strips; their
  // rows are merged into bands of plane rows, handed over once the strip is done.
  const int count = info.num_components;
  std::vector<unsigned char> strips[3], bands[3];
  std::vector<JSAMPROW> strip_rows[3];
  JSAMPARRAY strip_arrays[3] = {};
  int strides[3] = {}, rows[3] = {}, widths[3] = {}, heights[3] = {}, raw_widths[3] = {}, raw_heights[3] = {};
  for (int i = 0; i < count; ++i) {
    const jpeg_component_info& c = info.comp_info[i];
    const size_t strip_width = static_cast<size_t>(c.width_in_blocks) * c.DCT_scaled_size;
    const int strip_height = c.v_samp_factor * c.DCT_scaled_size;
    strips[i].resize(strip_width * strip_height);
    for (int y = 0; y < strip_height; ++y) strip_rows[i].push_back(&strips[i][y * strip_width]);
    strip_arrays[i] = strip_rows[i].data();
    strides[i] = tjPlaneWidth(i, layout.width, layout.subsamp);
    rows[i] = tjPlaneHeight(i, layout.height, layout.subsamp);
    raw_widths[i] = static_cast<int>(c.downsampled_width);
    raw_heights[i] = static_cast<int>(c.downsampled_height);
    widths[i] = std::min(strides[i], (raw_widths[i] + merge[i].across - 1) / merge[i].across);
    heights[i] = std::min(rows[i], (raw_heights[i] + merge[i].down - 1) / merge[i].down);
    // A band holds a strip's rows, or the bottom rows that repeat the last, whichever is more;
    // the spare bytes are for readers that overrun a row's end (libswscale's vector code).
    const int band_rows = std::max(strip_height, rows[i] - heights[i] + 1);
    bands[i].resize(static_cast<size_t>(strides[i]) * band_rows + band_spare_bytes);
  }

  int filled[3] = {}, last_band_first[3] = {};
  state_->run([&] {
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
      jpeg_read_raw_data(&info, strip_arrays, static_cast<JDIMENSION>(info.max_v_samp_factor * info.min_DCT_scaled_size));
      for (int i = 0; i < count; ++i) {
        const int strip_height = info.comp_info[i].v_samp_factor * info.comp_info[i].DCT_scaled_size;
        const int fx = merge[i].across, fy = merge[i].down;
        const int first = filled[i];
        for (int y = 0; y < strip_height && filled[i] < heights[i]; y += fy, ++filled[i]) {
          unsigned char* plane_row = &bands[i][static_cast<size_t>(filled[i] - first) * strides[i]];
          const unsigned char* top = strip_arrays[i][y];
          if (fx == 1 && fy == 1) {
            std::memcpy(plane_row, top, static_cast<size_t>(widths[i]));
          } else {
            // The pair's second row and column, unless they lie beyond the picture.
            const unsigned char* bottom =
                (filled[i] + 1) * fy <= raw_heights[i] ? strip_arrays[i][y + fy - 1] : top;
            for (int x = 0; x < widths[i]; ++x) {
              const int left = x * fx, right = std::min(left + fx - 1, raw_widths[i] - 1);
              plane_row[x] =
                  static_cast<unsigned char>((top[left] + top[right] + bottom[left] + bottom[right] + 2) / 4);
            }
          }
          std::memset(plane_row + widths[i], plane_row[widths[i] - 1], static_cast<size_t>(strides[i] - widths[i]));
        }
        if (filled[i] == first) continue;
        band(i, first, filled[i] - first, bands[i].data(), strides[i]);
        last_band_first[i] = first;
      }
    }
    jpeg_finish_decompress(&info);
  });

  // The rows below the picture repeat its last row, which the last band still holds.
  for (int i = 0; i < count; ++i) {
    const int extra = rows[i] - heights[i];
    if (extra == 0) continue;
    unsigned char* base = bands[i].data();
    const size_t stride = static_cast<size_t>(strides[i]);
    std::memmove(base, base + static_cast<size_t>(heights[i] - 1 - last_band_first[i]) * stride, stride);
    for (int y = 1; y <= extra; ++y) std::memcpy(base + y * stride, base, stride);
    band(i, heights[i], extra, base + stride, strides[i]);
  }
  // A greyscale photo's chroma is neutral.
  for (int i = count; i < 3; ++i) {
    const int width = tjPlaneWidth(i, layout.width, layout.subsamp), height = tjPlaneHeight(i, layout.height, layout.subsamp);
    const std::vector<unsigned char> neutral(static_cast<size_t>(width) * height + band_spare_bytes, 128);
    band(i, 0, height, neutral.data(), width);
  }
  return true;
}

bool JpegDecoder::read_planes(int denominator, YuvImage& out) {
  return read_plane_bands(denominator, out, [&out](int plane, int first_row, int row_count,
                                                   const unsigned char* band, int stride) {
    std::vector<unsigned char>& whole = out.planes[plane];
    whole.resize(static_cast<size_t>(stride) * tjPlaneHeight(plane, out.height, out.subsamp));
    std::memcpy(&whole[static_cast<size_t>(first_row) * stride], band, static_cast<size_t>(row_count) * stride);
  });
}

void JpegDecoder::read_rgb(int denominator, RgbImage& out) {
  jpeg_decompress_struct& info = state_->info;
  const bool inks = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.scale_num = 1;
  info.scale_denom = static_cast<unsigned>(denominator);
  info.out_color_space = inks ? JCS_CMYK : JCS_RGB;  // libjpeg turns YCCK into CMYK itself
  state_->run([&] { jpeg_calc_output_dimensions(&info); });
  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
  std::vector<unsigned char> ink_row(inks ? static_cast<size_t>(out.width) * 4 : 0);
  const bool inverted = info.saw_Adobe_marker;

  state_->run([&] {
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
      unsigned char* rgb_row = &out.rgb[static_cast<size_t>(info.output_scanline) * out.width * 3];
      JSAMPROW row = inks ? ink_row.data() : rgb_row;
      jpeg_read_scanlines(&info, &row, 1);
      if (inks) inks_to_rgb(ink_row.data(), out.width, inverted, rgb_row);
    }
    jpeg_finish_decompress(&info);
  });
}

void JpegDecoder::read_through(int denominator) {
  jpeg_decompress_struct& info = state_->info;
  info.scale_num = 1;
  info.scale_denom = static_cast<unsigned>(denominator);
  // Luma alone where the file has it: the chroma's coded bits are read all the same, only its
  // samples are not made.
  if (info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_GRAYSCALE)
    info.out_color_space = JCS_GRAYSCALE;
  state_->run([&] { jpeg_calc_output_dimensions(&info); });
  std::vector<unsigned char> row(static_cast<size_t>(info.output_width) * static_cast<size_t>(info.output_components));
  JSAMPROW rows[1] = {row.data()};
  state_->run([&] {
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) jpeg_read_scanlines(&info, rows, 1);
    jpeg_finish_decompress(&info);
  });
}
