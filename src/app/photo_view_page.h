#pragma once
// A page of the ledger as an image, drawn by the ledger's own page drawing: a work type's title
// page, or the album page holding a photo with that photo's slot outlined.
#include <QImage>

class QThreadPool;

#include "app/photo_view_model.h"
#include "project/labels.h"
#include "project/photo_entries.h"

struct PageLook {
  LabelSet labels;
  EntrySnapshot entries;  // as the main window's fields stand
  bool shoot_date = false;
  PhotoEntries photo_entries;  // the project file's, for the memo's own words
};

// The page `page` of the model's ledger at `dpi`; `outlined` is the photo whose slot is framed
// (none with -1). Photos that cannot be prepared leave their box empty. Free threads of
// `helpers`, when given, prepare photos beside the calling thread. Throws std::runtime_error
// when the ledger's font cannot be found.
QImage ledger_page_image(const ViewModel& model, int page, const PageLook& look, double dpi,
                         int outlined = -1, QThreadPool* helpers = nullptr);
