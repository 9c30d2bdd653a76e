#include <stdexcept>
#include <system_error>

#include "support/photo_fixtures.h"

// HEIC fixtures of the Windows tests: the pictures that make_heic_fixtures encoded on Linux,
// copied from PL_HEIC_FIXTURES_DIR, since the Windows build has no HEVC encoder.

std::filesystem::path write_heic(const std::filesystem::path& path, int width, int height, const HeicOptions& options) {
  const std::filesystem::path stored = std::filesystem::path(PL_HEIC_FIXTURES_DIR) / heic_fixture_name(width, height, options);
  if (!std::filesystem::is_regular_file(stored))
    throw std::runtime_error("no HEIC fixture " + stored.filename().string() + " made on Linux (tests/fixtures/make_heic_fixtures.cpp)");
  std::filesystem::create_directories(path.parent_path());
  std::filesystem::copy_file(stored, path, std::filesystem::copy_options::overwrite_existing);
  return path;
}
