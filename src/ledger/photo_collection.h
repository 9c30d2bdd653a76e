#pragma once
#include <filesystem>
#include <string>
#include <vector>

// Full paths of the photos of a job as UTF-8 text: thousands of photos are listed, sorted
// and grouped as text, far cheaper than as path objects.
using PhotoList = std::vector<std::string>;

// Photo files under `target_dir` at every depth, "_" folders dropped, sorted by the full path
// text in code-point order. The separator sorts as a backslash on every system, so a tree
// gives the same ledger on Windows and elsewhere. Unreadable folders are passed over.
PhotoList collect_photos(const std::filesystem::path& target_dir);
