#include "ledger/photo_placement.h"

// Placeholder until photos are placed.
void image(DrawContext&, double, double, const PreparedPhoto&) {}
