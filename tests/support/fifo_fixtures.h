#pragma once
// Files that are not regular files, planted where the program expects photos or its own files.
#include <filesystem>

// Makes a FIFO at `path`; false where the system has none (Windows), so the test can skip.
bool make_fifo(const std::filesystem::path& path);

// A character device every system of ours has (/dev/null); empty where there is none.
std::filesystem::path some_device();
