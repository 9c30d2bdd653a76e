#include "photo/heif_support.h"

#include <cstring>
#include <mutex>
#include <stdexcept>

void ensure_heif_ready() {
  static std::once_flag once;
  // Never matched by heif_deinit: decoders stay registered for the life of the process.
  std::call_once(once, [] { heif_init(nullptr); });
}

void check_heif(const heif_error& err, const std::string& what) {
  // libheif's own message is English: it follows our text in parentheses.
  if (err.code != heif_error_Ok)
    throw std::runtime_error(what + (err.message && *err.message ? "（" + std::string(err.message) + "）" : ""));
}

bool looks_like_heif(const unsigned char* head, size_t size) {
  return size >= 12 && std::memcmp(head + 4, "ftyp", 4) == 0;
}
