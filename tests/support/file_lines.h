#pragma once
// A text file's content as this program writes it: the lines joined with the system's line
// end ("\r\n" on Windows, "\n" elsewhere), none after the last.
#include <string>
#include <vector>

std::string file_lines(const std::vector<std::string>& lines);
