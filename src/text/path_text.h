#pragma once
// File names as UTF-8 text on every platform.
#include <filesystem>
#include <string>
#include <string_view>

std::string utf8_of(const std::filesystem::path& path);
std::filesystem::path path_of_utf8(std::string_view utf8);
