#pragma once
// The checks a reference drawing gets where a photo's apply: a regular file within the
// per-file limit, read once and hashed for its copy; a JPEG decoded, a TIFF its signature only
// (the stack has no TIFF decoder).
#include <cstdint>
#include <string>

#include "delivery/delivery_checks.h"
#include "delivery/drawing_fields.h"

// The field the findings on a drawing's own file name.
inline constexpr const char* drawing_file_field = "参考図ファイル";

// The drawing's own texts, as every photo it belongs to names them: full-width digits and
// Latin letters of its title made half-width (a warning), then the character and length rules,
// whose first fault is one error on the drawing's file. Each drawing is checked once, naming
// the drawing, however many photos it belongs to.
void check_drawing_texts(DeliveryDrawing& drawing, Findings& out);

// Adds the drawing's findings; returns the hash its copy must have.
std::uint64_t check_drawing(const DeliveryDrawing& drawing, Findings& out);

// A file in a "_参考図" folder that is no drawing.
Finding stray_drawing_finding(const std::string& relative);
