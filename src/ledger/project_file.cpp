#include "ledger/project_file.h"

#include <stdexcept>

// Placeholder until the project file is read.
ProjectData read_project_file(const std::filesystem::path&) {
  throw std::runtime_error("project file reading is not built yet");
}
