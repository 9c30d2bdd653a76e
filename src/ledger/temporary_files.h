#pragma once
// Files a running job writes before they reach their final name. A program that ends in the
// middle of a job (window closed, Ctrl+C) removes them so nothing half-written stays behind.
#include <filesystem>

void register_temporary_file(const std::filesystem::path& path);
void unregister_temporary_file(const std::filesystem::path& path);
// Removes every registered file; safe to call at any time, also from an exit handler.
void remove_registered_temporary_files();
