#pragma once
// What the count run and the create run share: the project file's write before either, the
// walk, and one pass of the paging plan. A count links none of the create run's drawing.
#include <string>

#include "ledger/ledger_job.h"
#include "ledger/page_plan.h"
#include "tree/photo_collection.h"
#include "tree/photo_record.h"

// A run over the job's photos; `current_photo` is the photo in hand, for a failure's text.
using PhotoRun = End (*)(const LedgerRequest& request, const PhotoList& photos, Host& host,
                        LedgerOutcome& outcome, const PhotoRecord*& current_photo);

// Writes the project file, walks the photos of the chosen work type and gives them to `run`,
// with their paths when it asks for them. Failures are caught and told in the outcome, never
// thrown.
LedgerOutcome run_on_photos(const LedgerRequest& request, Host& host, PhotoRun run, PhotoPaths paths);

// One pass of the paging plan over the photos, with the user's stop requests between them.
// False when the user stopped the run.
bool walk_photos(const PhotoList& photos, PagePlan& plan, PageSink& sink, Host& host,
                 const PhotoRecord*& current_photo);
// The plan's tallies into the outcome.
void take_tallies(const PagePlan& plan, LedgerOutcome& outcome);

// The count run: tallies the pages and gives the info line.
End count_run(const LedgerRequest& request, const PhotoList& photos, Host& host, LedgerOutcome& outcome,
              const PhotoRecord*& current_photo);
