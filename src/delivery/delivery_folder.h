#pragma once
// The delivery folder DIR: the program owns only DIR/PHOTO and DIR/写真チェック結果.txt and
// replaces each as a whole. The new PHOTO is built in a work folder inside DIR and swapped in
// when complete, so a run that fails or is stopped leaves the earlier delivery; what a killed
// run left behind is put right by the next run before it starts.
#include <filesystem>
#include <string_view>


inline constexpr const char* photo_folder_name = "PHOTO";
inline constexpr const char* pic_folder_name = "PIC";
inline constexpr const char* check_report_name = "写真チェック結果.txt";
// Names a run keeps in DIR while it works (a random part follows); the next run knows them.
inline constexpr const char* delivery_work_prefix = "PHOTO.building-";
inline constexpr const char* delivery_aside_prefix = "PHOTO.earlier-";

// "{project folder}_電子納品" beside the project folder.
std::filesystem::path default_delivery_dir(const std::filesystem::path& project);
// Whether `dir` is the project folder or lies below it (links resolved where they exist).
bool lies_in_project(const std::filesystem::path& dir, const std::filesystem::path& project);

// Puts the earlier PHOTO back when a killed run left it aside with no PHOTO in its place, and
// removes half-built work folders and surplus aside folders.
void recover_delivery_leftovers(const std::filesystem::path& dir);

// True when both files hold the same bytes; throws std::runtime_error when one cannot be read.
bool same_file_bytes(const std::filesystem::path& a, const std::filesystem::path& b);
// Copies the file's bytes and reads the copy back against the original; throws on any
// difference or failure.
void copy_verified(const std::filesystem::path& from, const std::filesystem::path& to);
// Writes a new file whole; throws std::runtime_error when it cannot be written completely.
void write_new_file(const std::filesystem::path& path, std::string_view bytes);

// One run's build of PHOTO. The work folder is created exclusively in DIR and removed again
// unless the build is committed.
class DeliveryBuild {
 public:
  explicit DeliveryBuild(const std::filesystem::path& dir);
  ~DeliveryBuild();
  DeliveryBuild(const DeliveryBuild&) = delete;
  DeliveryBuild& operator=(const DeliveryBuild&) = delete;

  // The new PHOTO folder, still in the work folder.
  std::filesystem::path photo_dir() const;
  // Swaps the new PHOTO in (the earlier one moved aside, then deleted) and then puts the
  // report in place through the work folder and a rename.
  void commit(std::string_view report);

 private:
  std::filesystem::path dir_;
  std::filesystem::path work_;
  bool committed_ = false;
};
