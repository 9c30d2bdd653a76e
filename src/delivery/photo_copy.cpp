#include "delivery/photo_copy.h"

#include <memory>
#include <span>
#include <stdexcept>

#include "delivery/delivery_folder.h"
#include "delivery/hashed_reader.h"
#include "platform/path_text.h"
#include "platform/regular_file.h"

namespace {

// The hash of the file as it now lies on the disk.
std::uint64_t hash_of(const std::filesystem::path& file) {
  const RegularFile copy(file);
  HashedReader reader(copy);
  reader.read_to_end();
  return reader.hash();
}

}  // namespace

void copy_checked_photo(const std::filesystem::path& from, const std::filesystem::path& to,
                        std::uint64_t checked_hash, const std::string& photo) {
  std::uint64_t hash = 0;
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
  }
  if (hash != checked_hash) throw std::runtime_error("確認後に写真が変更されました: " + photo);
  // Read back: what lies in the delivery is what was checked.
  std::uint64_t written = 0;
  try {
    written = hash_of(to);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("コピーを照合できません: " + utf8_of(to) + ": " + e.what());
  }
  if (written != checked_hash) throw std::runtime_error("コピーが元のファイルと一致しません: " + photo);
}
