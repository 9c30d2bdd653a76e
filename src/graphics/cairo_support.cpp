/*
 * Turns cairo's error states into exceptions and builds contexts and font options already held by
 * their owners.
 */
#include "graphics/cairo_support.h"

#include <stdexcept>
#include <string>

void check_cairo(cairo_status_t status, std::string_view what) {
  if (status == CAIRO_STATUS_SUCCESS) return;
  std::string message = what.empty() ? std::string() : std::string(what) + ": ";
  throw std::runtime_error(message + cairo_status_to_string(status));
}

CairoPtr create_cairo(cairo_surface_t* surface) {
  check_cairo(cairo_surface_status(surface));
  // Owned before its status is checked, so a throw still destroys it. cairo_create returns an
  // object even on failure, so the status can be read.
  CairoPtr cr(cairo_create(surface));
  check_cairo(cairo_status(cr.get()));
  return cr;
}

CairoFontOptionsPtr unhinted_font_options(cairo_antialias_t antialias) {
  CairoFontOptionsPtr options(cairo_font_options_create());
  cairo_font_options_set_antialias(options.get(), antialias);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  return options;
}
