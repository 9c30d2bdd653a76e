#include "delivery/photo_copy.h"

#include <memory>
#include <span>
#include <stdexcept>
#include <system_error>

#include "delivery/delivery_folder.h"
#include "delivery/hashed_reader.h"
#include "platform/path_text.h"
#include "platform/regular_file.h"
#include "platform/system_reason.h"

namespace fs = std::filesystem;

namespace {

// FAT keeps modification times in steps of 2 seconds; every other file system a delivery
// goes onto keeps them finer.
constexpr std::int64_t time_step_nanoseconds = 2'000'000'000;

std::int64_t nanoseconds_between(const FileTime& a, const FileTime& b) {
  const std::int64_t d = (a.seconds - b.seconds) * 1'000'000'000 +
                         (static_cast<std::int64_t>(a.nanoseconds) - static_cast<std::int64_t>(b.nanoseconds));
  return d < 0 ? -d : d;
}

}  // namespace

CopiedFile copy_kept_file(const fs::path& from, const fs::path& to) {
  CopiedFile copied;
  std::error_code ec;
  // Taken before the bytes: a change meanwhile changes the hash, which the caller compares.
  const std::optional<FileTime> original = modification_time(from, ec);
  if (!original) throw std::runtime_error("更新日時を読み込めません: " + utf8_of(from) + ": " + system_reason(ec));
  copied.original_modified = *original;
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
    copied.hash = reader.hash();
    out.close();
    copied.size = out.bytes_written();
  }
  const std::optional<FileTime> kept =
      set_modification_time(to, *original, ec) ? modification_time(to, ec) : std::nullopt;
  if (!kept) throw std::runtime_error("更新日時を設定できません: " + utf8_of(to) + ": " + system_reason(ec));
  if (nanoseconds_between(*kept, *original) >= time_step_nanoseconds)
    throw std::runtime_error("更新日時を設定できません: " + utf8_of(to) + ": 元のファイルの更新日時になりません");
  copied.modified = *kept;
  return copied;
}

CopiedFile copy_checked_photo(const fs::path& from, const fs::path& to, std::uint64_t checked_hash,
                              const std::string& photo) {
  const CopiedFile copied = copy_kept_file(from, to);
  if (copied.hash != checked_hash) throw std::runtime_error("確認後に写真が変更されました: " + photo);
  return copied;
}
