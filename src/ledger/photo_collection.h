#pragma once
#include <filesystem>
#include <vector>

// Photo files under `target_dir` at every depth, "_" folders dropped, sorted by the full path
// text in code-point order. The separator sorts as a backslash on every system, so a tree
// gives the same ledger on Windows and elsewhere. Unreadable folders are passed over.
std::vector<std::filesystem::path> collect_photos(const std::filesystem::path& target_dir);
