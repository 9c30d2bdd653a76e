#pragma once
// The command line as UTF-8 text on every platform.
#include <string>
#include <vector>

// The arguments after the program's name. On Windows they are read from the wide command line,
// so a project path outside the system's code page arrives whole.
std::vector<std::string> command_line_arguments(int argc, char** argv);

// Makes the console show the UTF-8 text the program writes (Windows' console expects its code
// page unless told); nothing to do elsewhere.
void use_utf8_console();
