#pragma once
// Small facts about a PDF file read with qpdf.
#include <filesystem>
#include <map>
#include <string>

int pdf_page_count(const std::filesystem::path& pdf);
// The /Info dictionary's text entries (UTF-8).
std::map<std::string, std::string> pdf_info(const std::filesystem::path& pdf);
