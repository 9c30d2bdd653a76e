#pragma once
// One photo of a job as the walk found it: what every rule of the photo tree reads.
#include <filesystem>
#include <string>
#include <vector>

struct PhotoRecord {
  // As found under the project folder; empty where the walk was asked for the names alone (a
  // count, which opens no photo).
  std::filesystem::path path;
  // The folder names from the project folder down and the file's own name last, as UTF-8.
  std::vector<std::string> components;
};

// The photos of a job in ledger order.
using PhotoList = std::vector<PhotoRecord>;
