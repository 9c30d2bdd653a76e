#include "platform/program_handoff.h"

#ifndef _WIN32
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/system_reason.h"

std::string hand_over_to_program_beside(const char* name, char** argv) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return system_reason(ec);
  const std::string program = (self.parent_path() / name).string();
  std::vector<char*> arguments{const_cast<char*>(program.c_str())};
  for (char** argument = argv + 1; *argument != nullptr; ++argument) arguments.push_back(*argument);
  arguments.push_back(nullptr);
  execv(program.c_str(), arguments.data());
  return program + ": " + system_reason(errno);
}
#endif
