#pragma once
// How a new delivery replaces the earlier one in DIR without ever leaving a mix. A run builds
// the new PHOTO and report in a work folder of its own inside DIR. Once both are complete it
// records so in the work folder's state file, moves the earlier PHOTO and report aside into the
// work folder, moves the new ones in, records that, and only then removes the earlier ones.
// A run that is killed leaves its work folder; the next run reads the state and either removes
// the half-built work (DIR still holds the earlier delivery) or finishes the moves (DIR then
// holds the new one). Either way DIR pairs a PHOTO with its own report.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/folder_lock.h"

// Whether `name` is a work folder's name: its prefix and a random part of exactly its own
// length and alphabet. Nothing else in DIR is ever taken for one.
bool is_work_folder_name(std::string_view name);
// Whether `name` is an aside folder that an earlier version of this program left.
bool is_earlier_aside_name(std::string_view name);

// Puts right what killed runs left in DIR: finishes a swap that had begun, removes half-built
// work folders. Throws std::runtime_error with the reason when a step fails.
void recover_delivery_leftovers(const std::filesystem::path& dir);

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

 private:
  std::filesystem::path dir_;
  bool created_ = false;
  std::optional<FolderLock> lock_;
};

// One run's build of PHOTO and its report. The work folder is created exclusively in DIR and
// removed again unless the build is committed.
class DeliveryBuild {
 public:
  explicit DeliveryBuild(const std::filesystem::path& dir);
  ~DeliveryBuild();
  DeliveryBuild(const DeliveryBuild&) = delete;
  DeliveryBuild& operator=(const DeliveryBuild&) = delete;

  // The new PHOTO folder, still in the work folder.
  std::filesystem::path photo_dir() const;
  // Writes the report beside the new PHOTO and swaps both in; the earlier ones are removed last.
  void commit(std::string_view report);

 private:
  std::filesystem::path dir_;
  std::filesystem::path work_;
  bool committed_ = false;
};
