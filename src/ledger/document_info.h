#pragma once
// What a ledger says about itself: the PDF's /Info and the workbook's document properties.
#include <string>

struct DocumentInfo {
  std::string title, subject, author, keywords, creator;
};
