#pragma once
// Photos of a create run made ready ahead, on as many workers as the memory budget holds (at
// most one per core), while the drawing takes them strictly in list order. A photo that failed
// throws when its turn comes, so the user sees failures, like status lines, photo by photo in
// order. At most two prepared photos per worker wait, so memory stays flat however many photos
// a project holds, and only as many photos draw their signboard at once as the budget holds.
#include <functional>

#include "graphics/ledger_font.h"
#include "host/memory_budget.h"
#include "photo/counting_gate.h"
#include "photo/prepared_photo.h"
#include "photo/read_ahead.h"

// What a create run holds (measured on camera photos of 12 million pixels, bench/PROFILE.md):
// the program with its libraries, the font and the PDF writer; each worker's workspace (the
// file's block, the scaled planes, its scalers and the decoder's rows); a prepared photo
// waiting (its JPEG, a few hundred KB); and a photo with a signboard while it is drawn and
// encoded (its RGB pixels, the board's surface, the encoder's rows).
inline constexpr WorkShare create_run_share{36ull << 20, 11ull << 19, 512ull << 10, 5ull << 20};

class PhotoPipeline {
 public:
  // What to prepare for the photo at an index of the list.
  using RequestFor = std::function<PhotoRequest(size_t index)>;

  // `count` photos, prepared within `memory_mb` (the whole run's budget).
  PhotoPipeline(size_t count, RequestFor request_for, FontFile font, unsigned memory_mb = default_memory_mb);
  // The destructor drops what was prepared but not taken and waits for the photos in hand.

  // The prepared photo at `index`; indexes are taken in increasing order, each once.
  // Throws the failure of that photo.
  PreparedPhoto take(size_t index);

 private:
  PhotoPipeline(size_t count, RequestFor request_for, FontFile font, WorkerPlan plan);
  CountingGate boards_;  // the photos drawing their board at once; outlives the workers
  ReadAhead<PreparedPhoto> photos_;
};
