#pragma once
// Photos of a create run made ready ahead, on one worker per core, while the drawing takes
// them strictly in list order. A photo that failed throws when its turn comes, so the user
// sees failures, like status lines, photo by photo in order. At most two prepared photos per
// worker wait, so memory stays flat however many photos a project holds.
#include <functional>

#include "graphics/ledger_font.h"
#include "photo/prepared_photo.h"
#include "photo/read_ahead.h"

class PhotoPipeline {
 public:
  // What to prepare for the photo at an index of the list.
  using RequestFor = std::function<PhotoRequest(size_t index)>;

  // `count` photos; `workers` 0 means one per core.
  PhotoPipeline(size_t count, RequestFor request_for, FontFile font, unsigned workers = 0);
  // The destructor drops what was prepared but not taken and waits for the photos in hand.

  // The prepared photo at `index`; indexes are taken in increasing order, each once.
  // Throws the failure of that photo.
  PreparedPhoto take(size_t index);

 private:
  ReadAhead<PreparedPhoto> photos_;
};
