#pragma once
// A fresh folder under the system's temporary folder, removed with the object.
#include <filesystem>
#include <string>
#include <vector>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Writes `content` to path()/relative, creating folders on the way; returns the full path.
  std::filesystem::path write(const std::string& relative, const std::string& content = "");
  std::filesystem::path mkdir(const std::string& relative);

 private:
  std::filesystem::path path_;
};

std::string read_file(const std::filesystem::path& path);
// The names directly in a folder, as UTF-8, sorted.
std::vector<std::string> names_in(const std::filesystem::path& folder);
// UTF-8 text to a path, shorter to write in tests than path_of_utf8.
std::filesystem::path u8(const std::string& utf8);
