#pragma once
// The entries of one folder. std::filesystem::directory_iterator of MinGW opens a folder
// through a buffer of 260 characters and, past it, lists another folder without a word; this
// lists a folder at any path length.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// The folder's entries, "." and ".." left out, in the order the system lists them; each path
// is `folder` joined with the entry's name. When the folder cannot be listed, or the listing
// fails on the way, `ec` tells why and the entries listed before stay.
std::vector<std::filesystem::directory_entry> folder_entries(const std::filesystem::path& folder, std::error_code& ec);

// One entry of a folder as the listing itself tells it: no further look at the file, so a
// folder of thousands of photos is listed at the speed of the system's own listing.
struct FolderItem {
  std::string name;         // UTF-8
  bool is_folder = false;   // a folder itself; a link to one is not
};
// The folder's entries as folder_entries lists them, by name and kind.
std::vector<FolderItem> folder_items(const std::filesystem::path& folder, std::error_code& ec);
