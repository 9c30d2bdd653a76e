#include "delivery/photo_copy.h"

#include <fstream>
#include <span>
#include <stdexcept>

#include "delivery/hashed_reader.h"
#include "platform/regular_file.h"
#include "text/path_text.h"

void copy_checked_photo(const std::filesystem::path& from, const std::filesystem::path& to,
                        std::uint64_t checked_hash, const std::string& photo) {
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  bool written = static_cast<bool>(out);
  std::uint64_t hash = 0;
  try {
    const RegularFile file(from);  // a FIFO put in the photo's place is refused, not waited on
    HashedReader reader(file);
    while (written) {
      const std::span<const unsigned char> block = reader.next();
      if (block.empty()) break;
      written = static_cast<bool>(
          out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size())));
    }
    hash = reader.hash();
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("コピーできません: " + utf8_of(from) + ": " + e.what());
  }
  out.close();
  if (!written || !out) throw std::runtime_error("ファイルに書き込めません: " + utf8_of(to));
  if (hash != checked_hash) throw std::runtime_error("確認後に写真が変更されました: " + photo);
}
