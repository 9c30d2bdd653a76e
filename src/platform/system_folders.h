#pragma once
// Folders the system names: where the running program lies and where Windows keeps its fonts.
#include <filesystem>

// The folder of the running program's file; empty when the system does not tell.
std::filesystem::path program_folder();
// Windows' own font folder, wherever Windows is installed; empty on other systems.
std::filesystem::path system_fonts_folder();
