#pragma once
// A text file's content as this program writes it: the lines joined with the system's line
// end ("\r\n" on Windows, "\n" elsewhere), none after the last.
#include <string>
#include <vector>

std::string file_lines(const std::vector<std::string>& lines);

#include <filesystem>

// A text file this program wrote, read with LF line ends: on Windows every line but the last
// must end in CR LF, and then each CR LF is read as LF; a file with another line end is given
// as it is, so that comparing it fails.
std::string read_text_file(const std::filesystem::path& path);
