#pragma once
// File names as UTF-8 text on every platform: the one converter between paths and text.
#include <filesystem>
#include <string>
#include <string_view>

std::string utf8_of(const std::filesystem::path& path);
// The same with "/" between the components on every platform.
std::string generic_utf8_of(const std::filesystem::path& path);
std::filesystem::path path_of_utf8(std::string_view utf8);
