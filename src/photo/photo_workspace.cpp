/*
 * Makes TurboJPEG handles, scalers and the output buffer on first demand, keeps ownership and
 * lends them to callers. Scalers sit in a list ordered by last use, which drops its tail when
 * full. Nothing here locks.
 */
#include "photo/photo_workspace.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace {

// Luma and both chromas of landscape and portrait photos, with room to spare.
constexpr std::size_t kept_scalers = 12;

}  // namespace

PhotoWorkspace::PhotoWorkspace() = default;

PhotoWorkspace::~PhotoWorkspace() {
  if (turbo_decoder_) tjDestroy(turbo_decoder_);
  if (turbo_encoder_) tjDestroy(turbo_encoder_);
  if (encoded_) tjFree(encoded_);
}

const PlaneScaler& PhotoWorkspace::scaler(ScaledSize from, ScaledSize to, int slot) {
  auto same = [&](const KeptScaler& k) {
    const PlaneScaler& s = *k.scaler;
    return k.slot == slot && s.from().width == from.width && s.from().height == from.height &&
           s.to().width == to.width && s.to().height == to.height;
  };
  auto found = std::find_if(scalers_.begin(), scalers_.end(), same);
  if (found == scalers_.end()) {
    // The tail is the scaler unused longest; references to it die here.
    if (scalers_.size() == kept_scalers) scalers_.pop_back();
    scalers_.insert(scalers_.begin(), KeptScaler{slot, std::make_unique<PlaneScaler>(from, to)});
  } else {
    // Moves the hit to the front, the rest keeping their order: a hit on c turns a b c d into c a
    // b d.
    std::rotate(scalers_.begin(), found, found + 1);
  }
  // Refers to the heap object, so reordering the list leaves it valid.
  return *scalers_.front().scaler;
}

void* PhotoWorkspace::turbo_decoder() {
  if (!turbo_decoder_ && !(turbo_decoder_ = tjInitDecompress()))
    throw std::runtime_error("JPEGの読み込みを開始できません");
  return turbo_decoder_;
}

void* PhotoWorkspace::turbo_encoder() {
  if (!turbo_encoder_ && !(turbo_encoder_ = tjInitCompress())) throw std::runtime_error("JPEGの書き出しを開始できません");
  return turbo_encoder_;
}

unsigned char* PhotoWorkspace::encode_buffer(unsigned long size) {
  if (size > encoded_capacity_) {
    // Old contents are not carried over, and pointers from earlier calls end here.
    tjFree(encoded_);
    encoded_ = tjAlloc(static_cast<int>(size));
    // Zero after a failure makes the next call allocate again.
    encoded_capacity_ = encoded_ ? size : 0;
    if (!encoded_) throw std::runtime_error("JPEGを書き出せません: メモリが足りません");
  }
  return encoded_;
}
