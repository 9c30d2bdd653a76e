#pragma once
// The space a folder's volume has free for this user.
#include <cstdint>
#include <filesystem>
#include <system_error>

// Bytes free for this user on the volume of `folder`; 0 and `ec` set when the system cannot
// say. On Windows the extended-length form ("\\?\C:\…") works too, which std::filesystem::space
// of MinGW's library refuses ("Invalid name").
std::uintmax_t free_space(const std::filesystem::path& folder, std::error_code& ec);
