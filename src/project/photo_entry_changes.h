#pragma once
// An edit of several photos' "写真情報" entries as one change of the project file's object, and
// that change taken back or done again as one write: each photo's member as it was, at its
// place, so that a file in the program's own text form gets its bytes back. A change is taken
// back only over the members it left; where another writer changed them since, it is refused.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "project/photo_entries.h"

// Some photos' members as the object holds them at one moment.
struct EntryMembers {
  bool entries_present = false;  // whether "写真情報" is there
  std::size_t entries_place = 0;  // its place among the object's members
  struct Member {
    std::string photo;  // as asked, "/" separators
    std::string name;   // the member's name as written (another normalization of `photo`), or `photo`
    std::optional<nlohmann::ordered_json> value;  // none when the photo has no member
    std::size_t place = 0;  // its place in "写真情報"
    bool operator==(const Member&) const = default;
  };
  std::vector<Member> members;  // in the order asked
};
EntryMembers entry_members(const nlohmann::ordered_json& object, const std::vector<std::string>& photos);

struct EntriesChange {
  EntryMembers before, after;
  bool changed() const;
};

// Stores each photo's entry as store_photo_entry does, every one or, throwing, none (`object`
// is then as it was); what changed.
EntriesChange store_photo_entries(nlohmann::ordered_json& object,
                                  const std::vector<std::pair<std::string, PhotoEntry>>& entries);

// Another writer changed the members since the change: a rename, the command line.
class EntriesChangedMeanwhile : public std::runtime_error {
 public:
  EntriesChangedMeanwhile() : std::runtime_error("the entries were changed by another writer") {}
};

// Puts the members back as `to` holds them, each at its place, where they are now as `from`
// holds them (names and values); else throws EntriesChangedMeanwhile, changing nothing.
void replace_members(nlohmann::ordered_json& object, const EntryMembers& from, const EntryMembers& to);
