#pragma once
// Small facts about a PDF file read with qpdf.
#include <filesystem>
#include <map>
#include <string>

#include "support/pdf_reading.h"  // pdf_page_count

// The /Info dictionary's text entries (UTF-8).
std::map<std::string, std::string> pdf_info(const std::filesystem::path& pdf);
