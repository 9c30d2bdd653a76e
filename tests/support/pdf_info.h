#pragma once
// Small facts about a PDF file read with qpdf.
#include <filesystem>
#include <map>
#include <string>

#include "support/pdf_reading.h"  // pdf_page_count

// The /Info dictionary's text entries (UTF-8).
std::map<std::string, std::string> pdf_info(const std::filesystem::path& pdf);
// Whether qpdf reads the file without a warning, every page's content and stream included:
// `qpdf --check` through the library, which the Windows tests have without the program.
bool pdf_checks_clean(const std::filesystem::path& pdf);
