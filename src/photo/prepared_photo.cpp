#include "photo/prepared_photo.h"

#include <stdexcept>

// Placeholder until photos are decoded and scaled.
PreparedPhoto prepare_photo(const PhotoRequest&, const LedgerFont&) {
  PreparedPhoto p;
  return p;
}
