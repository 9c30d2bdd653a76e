#pragma once
#include "ledger/drawing.h"

struct PreparedPhoto;

// Places the prepared JPEG fitted into the photo box centred on (x, y) on the current page.
void image(DrawContext& ctx, double x, double y, const PreparedPhoto& photo);
