#include "photo/exif_date.h"

// Placeholder until dates are read.
std::string get_exif_datetime(const std::filesystem::path&, int) { return ""; }
