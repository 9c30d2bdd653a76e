// "count": the pages and photos the ledger would have.
#include "cli/ledger_command.h"

int count_command(const Arguments& args) { return run_ledger_job(RunKind::count, args, count_file_list); }
