#include "delivery/photo_copy.h"

#include <memory>
#include <span>
#include <stdexcept>

#include "delivery/delivery_folder.h"
#include "delivery/hashed_reader.h"
#include "platform/path_text.h"
#include "platform/regular_file.h"

std::uint64_t copy_checked_photo(const std::filesystem::path& from, const std::filesystem::path& to,
                                 std::uint64_t checked_hash, const std::string& photo) {
  std::uint64_t hash = 0, size = 0;
  {
    DeliveryFile out(to);
    std::unique_ptr<RegularFile> file;
    try {
      file = std::make_unique<RegularFile>(from);  // a FIFO put in the photo's place is refused, not waited on
    } catch (const std::runtime_error& e) {
      throw std::runtime_error("コピーできません: " + utf8_of(from) + ": " + e.what());
    }
    HashedReader reader(*file);
    for (;;) {
      std::span<const unsigned char> block;
      try {
        block = reader.next();
      } catch (const std::runtime_error& e) {
        throw std::runtime_error("コピーできません: " + utf8_of(from) + ": " + e.what());
      }
      if (block.empty()) break;
      out.write(block.data(), block.size());  // throws naming the delivery's file
    }
    hash = reader.hash();
    out.close();
    size = out.bytes_written();
  }
  if (hash != checked_hash) throw std::runtime_error("確認後に写真が変更されました: " + photo);
  return size;
}
