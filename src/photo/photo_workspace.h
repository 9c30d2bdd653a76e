#pragma once
// What one worker keeps from photo to photo: TurboJPEG's handles and output buffer, the
// scalers of the sizes it met, and pixel buffers. Making these afresh for every photo costs
// more than a small photo's whole work (a scaler's set-up, a page fault per 4 KiB of new
// memory), so each worker (a read-ahead worker, a thumbnail worker, a single-threaded caller)
// makes one workspace and passes it to every photo it handles. A workspace is used by one
// thread at a time and never shared. It is the worker's own object rather than per-thread
// storage: MinGW-w64 destroys such storage out of order at thread exit and crashes
// (cmake/check_thread_local.cmake).
#include <memory>
#include <vector>

#include "photo/plane_scaler.h"
#include "photo/rgb_image.h"
#include "photo/scaled_size.h"
#include "photo/yuv_image.h"

class PhotoWorkspace {
 public:
  PhotoWorkspace();
  ~PhotoWorkspace();
  PhotoWorkspace(const PhotoWorkspace&) = delete;
  PhotoWorkspace& operator=(const PhotoWorkspace&) = delete;

  // The scaler for a size pair, made on first use and kept: a context costs more than a
  // small scale, and a run's photos come in few sizes. Only the pairs used last are kept, so
  // memory stays bounded. A scaler fed in bands holds state between them: the planes of one
  // photo that are fed at the same time take different slots.
  const PlaneScaler& scaler(ScaledSize from, ScaledSize to, int slot = 0);

  // TurboJPEG's decompressor and compressor (tjhandle), made on first use. Throws
  // std::runtime_error when TurboJPEG cannot make one.
  void* turbo_decoder();
  void* turbo_encoder();
  // The compressor's output buffer (tjAlloc'd), of at least `size` bytes; grown only for a
  // larger size. Throws std::runtime_error when memory runs out.
  unsigned char* encode_buffer(unsigned long size);

  // Buffers of prepare_photo: the photo's bytes, its decoded and its scaled pixels.
  std::vector<unsigned char> file;
  RgbImage decoded;
  RgbImage scaled;
  YuvImage scaled_planes;
  // The scaled pixels turned upright (swapped with the above).
  RgbImage turned;
  YuvImage turned_planes;
  // Buffers of resample_cubic: one channel before and after scaling.
  std::vector<unsigned char> from_plane;
  std::vector<unsigned char> to_plane;

 private:
  struct KeptScaler {
    int slot;
    std::unique_ptr<PlaneScaler> scaler;
  };
  std::vector<KeptScaler> scalers_;  // most recently used first
  void* turbo_decoder_ = nullptr;
  void* turbo_encoder_ = nullptr;
  unsigned char* encoded_ = nullptr;
  unsigned long encoded_capacity_ = 0;
};
