/*
 * Forms the application title from a program name, Tool_2 giving "Tool Ver.2", and the PDF creator
 * text.
 */
#include "ledger/ledger_job.h"

std::string apptitle_from_program_name(const std::string& base_name) {
  std::string title;
  for (char c : base_name) {
    if (c == '_')
      title += " Ver.";
    else
      title += c;
  }
  return title;
}

std::string pdf_creator(const std::string& apptitle) { return "Made by " + apptitle + " "; }
