#pragma once
#include "ledger/drawing.h"
#include "ledger/photo_box.h"

struct PreparedPhoto;

// Places the prepared JPEG into its box on the current page.
void image(DrawContext& ctx, const PhotoBox& box, const PreparedPhoto& photo);
