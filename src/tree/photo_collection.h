#pragma once
#include <filesystem>

#include "tree/photo_record.h"

// Photo files under `project_folder / subfolder` (the whole project when `subfolder` is empty)
// at every depth, "_" folders dropped, sorted by the path text relative to the project folder
// in code-point order. The separator sorts as a backslash on every system, so a tree gives the
// same ledger on Windows and elsewhere. Unreadable folders are passed over. A `subfolder` that
// is not one plain folder name (a path, "..") gives no photos: the walk never leaves the project.
// What a job says when the walk finds no photo.
inline constexpr const char* no_photos_text = "指定されたフォルダ配下にJPEGファイルはありません。";

// What the walk makes of each photo: its path, or its names alone (PhotoRecord::components),
// which is all a count reads: a path of every photo took a count a third of its time.
enum class PhotoPaths { made, left_empty };
PhotoList collect_photos(const std::filesystem::path& project_folder,
                         const std::filesystem::path& subfolder = {}, PhotoPaths paths = PhotoPaths::made);

// The same walk, which also gathers the other pictures of the photo folders
// (is_other_picture_file), sorted the same way.
struct PhotoWalk {
  PhotoList photos;
  PhotoList other_pictures;
};
PhotoWalk walk_photo_folders(const std::filesystem::path& project_folder,
                             const std::filesystem::path& subfolder = {}, PhotoPaths paths = PhotoPaths::made);
