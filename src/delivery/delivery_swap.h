#pragma once
// How a new delivery replaces the earlier one in DIR without ever leaving a mix. A run builds
// the new PHOTO and report in a work folder of its own inside DIR. Once both are complete it
// records so in the work folder's state file, moves the earlier PHOTO and report aside into the
// work folder, moves the new ones in, records that, and only then removes the earlier ones.
// A run that is killed leaves its work folder; the next run reads the state and either removes
// the half-built work (DIR still holds the earlier delivery) or finishes the moves (DIR then
// holds the new one). Either way DIR pairs a PHOTO with its own report. The recovery touches
// only plain folders and files of the forms a run leaves; it never follows a link or junction,
// so it never moves or removes anything outside DIR.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "delivery/delivery_proof.h"
#include "platform/folder_lock.h"

// Whether `name` is a work folder's name: its prefix and a random part of exactly its own
// length and alphabet. Nothing else in DIR is ever taken for one.
bool is_work_folder_name(std::string_view name);
// Whether `name` is an aside folder that an earlier version of this program left.
bool is_earlier_aside_name(std::string_view name);

// Puts right what killed runs left in DIR: finishes a swap that had begun, removes half-built
// work folders. Anything of another form there (a link, a junction, a file of a work folder's
// name, an entry no run makes) is left in place; returns their paths. Throws
// std::runtime_error with the reason when a step fails.
std::vector<std::filesystem::path> recover_delivery_leftovers(const std::filesystem::path& dir);
// "作業フォルダに不明なものがあるため、そのままにしました: {path}".
std::string left_in_place_text(const std::filesystem::path& path);

// Throws std::runtime_error ("納品先の「{name}」を置き換えられません: {reason}") unless DIR/PHOTO
// is a folder or absent and the report a regular file or absent, so no move can fail midway.
void check_targets_replaceable(const std::filesystem::path& dir);

// A run's hold on DIR for its whole life: DIR is created when missing, locked against a second
// delivery into it (on DIR itself: no lock file, since DIR goes onto the media) and put right.
// A DIR this run created is removed again when it is still empty at the end.
class HeldDeliveryDir {
 public:
  // Throws std::runtime_error: "同じ納品先で別の電子納品が実行中です: {DIR}" when another run holds
  // DIR, or the reason the recovery or the target check failed.
  explicit HeldDeliveryDir(const std::filesystem::path& dir);
  ~HeldDeliveryDir();
  HeldDeliveryDir(const HeldDeliveryDir&) = delete;
  HeldDeliveryDir& operator=(const HeldDeliveryDir&) = delete;

  // What the recovery left in place, as recover_delivery_leftovers returns it.
  const std::vector<std::filesystem::path>& left_in_place() const { return left_in_place_; }

 private:
  std::filesystem::path dir_;
  bool created_ = false;
  std::vector<std::filesystem::path> left_in_place_;
  std::optional<FolderLock> lock_;
};

// One run's build of PHOTO and its report. The work folder is created exclusively in DIR and
// removed again unless the build is committed. Every file written into it is noted, and the
// commit proves the work folder against those notes before it swaps anything.
class DeliveryBuild {
 public:
  // `readers`: the copies read back at once by the proof.
  explicit DeliveryBuild(const std::filesystem::path& dir, unsigned readers = 1);
  ~DeliveryBuild();
  DeliveryBuild(const DeliveryBuild&) = delete;
  DeliveryBuild& operator=(const DeliveryBuild&) = delete;

  // The new PHOTO folder, still in the work folder.
  std::filesystem::path photo_dir() const;
  // The new report, beside it.
  std::filesystem::path report_path() const;
  // Notes a file written into the build: its path below the work folder with "/"
  // ("PHOTO/PIC/P0000001.JPG"), its size, and for a copy the hash its bytes have and the
  // modification time it was given.
  void wrote(std::string name, std::uint64_t size, std::optional<std::uint64_t> hash = std::nullopt,
             std::optional<FileTime> modified = std::nullopt);
  // Proves the build against the notes, then swaps PHOTO and the report in; the earlier ones
  // are removed last. Throws std::runtime_error: "納品データを確認できませんでした: {what}" when
  // the work folder is not what was written (nothing has been moved then), or the reason a
  // move failed.
  void commit();

 private:
  std::filesystem::path dir_;
  std::filesystem::path work_;
  std::vector<WrittenFile> written_;
  unsigned readers_;
  bool committed_ = false;
};
