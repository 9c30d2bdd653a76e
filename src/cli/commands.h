#pragma once
// The commands of photo-ledger-cli. Each takes the arguments after its verb and returns the
// exit status; it throws UsageError for arguments it does not take and CommandError when it
// cannot start.
#include <string>
#include <vector>

using Arguments = std::vector<std::string>;

int count_command(const Arguments& args);
int build_command(const Arguments& args);
int rename_command(const Arguments& args);
int backup_command(const Arguments& args);
int restore_command(const Arguments& args);
