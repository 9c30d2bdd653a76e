#pragma once
// Handing the command line over to another program of ours, in the same process: where a
// process can take another program's image (not on Windows), a program that does little work
// starts with few libraries and leaves the rest to the program that links them.
#include <string>

#ifndef _WIN32
// Replaces this process with the program `name` in this program's own folder, given the same
// arguments after the program's name. Returns only when that fails, with the reason.
std::string hand_over_to_program_beside(const char* name, char** argv);
#endif
