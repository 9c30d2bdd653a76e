#include "support/temp_dir.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/path_text.h"

namespace fs = std::filesystem;

TempDir::TempDir() {
  // Test programs run side by side: a name one of them already made is never shared, as the
  // folder must be new to be taken, and a random part keeps two programs' names apart.
  static std::atomic<int> counter{0};
  static const std::uint64_t program = std::random_device{}() * 0x100000000ull + std::random_device{}();
  for (;;) {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = fs::temp_directory_path() / ("pl_test_" + std::to_string(stamp) + "_" + std::to_string(program) + "_" +
                                         std::to_string(counter++));
    if (fs::create_directory(path_)) return;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // Tests may leave read-only folders behind; make them writable before removing.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

fs::path TempDir::write(const std::string& relative, const std::string& content) {
  fs::path p = path_ / u8(relative);
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + p.string());
  return p;
}

fs::path TempDir::mkdir(const std::string& relative) {
  fs::path p = path_ / u8(relative);
  fs::create_directories(p);
  return p;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

fs::path u8(const std::string& utf8) { return path_of_utf8(utf8); }

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) names.push_back(utf8_of(e.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}
