#pragma once
// cairo in one place: owners that release its objects, and its status codes turned into
// exceptions.
#include <cairo.h>

#include <memory>
#include <string_view>

struct CairoDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
  void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
  void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};
using CairoPtr = std::unique_ptr<cairo_t, CairoDeleter>;
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CairoDeleter>;
using CairoFontFacePtr = std::unique_ptr<cairo_font_face_t, CairoDeleter>;
using CairoFontOptionsPtr = std::unique_ptr<cairo_font_options_t, CairoDeleter>;

// Throws std::runtime_error with cairo's message, after "{what}: " when `what` is given, when
// `status` is not success.
void check_cairo(cairo_status_t status, std::string_view what = {});

// A context drawing on `surface`; throws like check_cairo when either is in error.
CairoPtr create_cairo(cairo_surface_t* surface);

// Options that keep text metrics and outlines unhinted, so that advances stay the font's own
// on every surface; `antialias` as given.
CairoFontOptionsPtr unhinted_font_options(cairo_antialias_t antialias = CAIRO_ANTIALIAS_DEFAULT);
