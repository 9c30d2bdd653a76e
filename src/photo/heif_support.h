#pragma once
// libheif in one place: start-up once per process, owners that release its objects, and its
// status codes turned into exceptions.
#include <libheif/heif.h>

#include <memory>
#include <string>

// Calls heif_init once for the whole process; safe from any thread.
void ensure_heif_ready();

struct HeifContextDeleter {
  void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HeifHandleDeleter {
  void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct HeifImageDeleter {
  void operator()(heif_image* i) const { heif_image_release(i); }
};
using HeifContextPtr = std::unique_ptr<heif_context, HeifContextDeleter>;
using HeifHandlePtr = std::unique_ptr<heif_image_handle, HeifHandleDeleter>;
using HeifImagePtr = std::unique_ptr<heif_image, HeifImageDeleter>;

// Throws std::runtime_error("{what}: {libheif's message}") when `err` is not ok.
void check_heif(const heif_error& err, const std::string& what);

// Whether the first bytes of a file (at least 12) look like an ISO-BMFF file (HEIC and kin).
bool looks_like_heif(const unsigned char* head, size_t size);
