#pragma once
// The ledger job on the terminal, shared by "count" and "build": the options, the project file,
// the run and its outcome.
#include "cli/commands.h"
#include "host/host.h"
#include "ledger/ledger_job.h"

// The job that runs the request; a count passes count_file_list, so its program links nothing
// of the create run.
using LedgerJob = LedgerOutcome (*)(const LedgerRequest& request, Host& host);

int run_ledger_job(RunKind kind, const Arguments& args, LedgerJob job);
