#include "ledger/page_layout.h"

// Placeholder until pages are drawn.
void draw_title_page(DrawContext&, const LabelSet&, const EntrySnapshot&, const std::string&) {}
void draw_album_slot(DrawContext&, const LabelSet&, const EntrySnapshot&, const AlbumSlot&, bool,
                     const PreparedPhoto&) {}
