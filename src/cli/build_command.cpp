// "build": the ledger made.
#include "cli/ledger_command.h"

int build_command(const Arguments& args) { return run_ledger_job(RunKind::create, args, create_file_list); }
