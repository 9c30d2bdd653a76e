#include "platform/program_handoff.h"

#ifndef _WIN32
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/system_reason.h"

namespace fs = std::filesystem;

namespace {

// This program's folder: from the system where it tells (Linux), else from the name it was
// started by when that names a path.
fs::path own_folder(const char* started_as, std::error_code& ec) {
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.parent_path();
  if (std::string_view(started_as).find('/') == std::string_view::npos) return {};
  ec.clear();
  return fs::path(started_as).parent_path();
}

}  // namespace

std::string hand_over_to_program_beside(const char* name, char** argv) {
  std::error_code ec;
  const fs::path folder = own_folder(argv[0], ec);
  if (ec) return system_reason(ec);
  const std::string program = (folder / name).string();
  std::vector<char*> arguments{const_cast<char*>(program.c_str())};
  for (char** argument = argv + 1; *argument != nullptr; ++argument) arguments.push_back(*argument);
  arguments.push_back(nullptr);
  execv(program.c_str(), arguments.data());
  return program + ": " + system_reason(errno);
}
#endif
