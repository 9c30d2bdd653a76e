#pragma once
// The delivery folder DIR: the program owns only DIR/PHOTO and DIR/写真チェック結果.txt and
// replaces each as a whole (delivery/delivery_swap.h tells how); the files it writes there.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>


inline constexpr const char* photo_folder_name = "PHOTO";
inline constexpr const char* pic_folder_name = "PIC";
inline constexpr const char* drawing_folder_name = "DRA";
inline constexpr const char* check_report_name = "写真チェック結果.txt";
// Names a run keeps in DIR while it works (a random part follows); the next run knows them.
// The aside name is an earlier version's, still put right after an upgrade.
inline constexpr const char* delivery_work_prefix = "PHOTO.building-";
inline constexpr const char* delivery_aside_prefix = "PHOTO.earlier-";

// "{project folder}_電子納品" beside the project folder.
std::filesystem::path default_delivery_dir(const std::filesystem::path& project);
// Whether `dir` is the project folder or lies below it (links resolved where they exist).
bool lies_in_project(const std::filesystem::path& dir, const std::filesystem::path& project);
// Whether a delivery into `dir` could write, move or remove anything of the project: the
// project is, lies below or holds DIR/PHOTO, the report or a name of a run's work folder.
bool overlaps_project(const std::filesystem::path& dir, const std::filesystem::path& project);

// What DIR/PHOTO holds that no delivery writes: anything but PHOTO.XML, PHOTO05.DTD,
// PHOTO05.XSL (kept, and carried into the next PHOTO), PIC/P#######.JPG and DRA/D#######.JPG|TIF, as paths below PHOTO ("/" separators, a folder once
// with its own name). Empty when PHOTO is missing.
std::vector<std::string> foreign_photo_entries(const std::filesystem::path& dir);
// The refusal that names them: "PHOTO に、このプログラムが作成していないファイルがあります: …".
std::string foreign_entries_text(const std::vector<std::string>& entries);

// True when both files hold the same bytes; throws std::runtime_error when one cannot be read.
bool same_file_bytes(const std::filesystem::path& a, const std::filesystem::path& b);
// A file in the delivery folder, written whole or not at all. Every failure throws
// std::runtime_error naming the file and its cause: "納品先に書き込めません（空き容量が足りません）:
// {file}". The reason comes from errno, which the stream's system calls leave behind.
class DeliveryFile {
 public:
  explicit DeliveryFile(const std::filesystem::path& path);
  void write(const void* data, std::size_t size);
  void close();
  std::uint64_t bytes_written() const { return written_; }

 private:
  std::filesystem::path path_;
  std::ofstream out_;
  std::uint64_t written_ = 0;
};

// Writes a new file whole and returns its size; throws std::runtime_error when it cannot be
// written completely.
std::uint64_t write_new_file(const std::filesystem::path& path, std::string_view bytes);
