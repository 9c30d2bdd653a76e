#pragma once
// A title page's and an album slot's contents drawn with the page primitives.
#include "ledger/drawing.h"
#include "ledger/page_contents.h"

void draw_title_page(DrawContext& ctx, const TitlePageContents& contents);
// The slot's frames and texts, then `photo` in its box; no photo is placed when it is null
// (the caller shows the photo itself) or the contents have no box for it.
void draw_album_slot(DrawContext& ctx, const SlotContents& contents, const PreparedPhoto* photo);
