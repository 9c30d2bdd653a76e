#pragma once
// The photo view's edits of this run, for 元に戻す and やり直し: each one change of the entries.
#include <cstddef>
#include <vector>

#include "project/photo_entry_changes.h"

class EditHistory {
 public:
  // A new edit: what was undone before it can no longer be done again.
  void done(EntriesChange change) {
    edits_.resize(next_);
    edits_.push_back(std::move(change));
    next_ = edits_.size();
  }
  const EntriesChange* to_undo() const { return next_ > 0 ? &edits_[next_ - 1] : nullptr; }
  const EntriesChange* to_redo() const { return next_ < edits_.size() ? &edits_[next_] : nullptr; }
  void undone() { --next_; }
  void redone() { ++next_; }

 private:
  std::vector<EntriesChange> edits_;
  std::size_t next_ = 0;  // edits before it are done
};
