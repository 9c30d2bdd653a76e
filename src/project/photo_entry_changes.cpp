/*
 * Records what some photos' members look like before and after an edit, so that the edit can be
 * reversed or repeated by swapping one record for the other. store_photo_entries() makes the pair;
 * replace_members() called with from = after and to = before takes the edit back, and with the two
 * exchanged does it again. Both records must list the same photos in the same order, since they
 * are compared index by index.
 */
#include "project/photo_entry_changes.h"

#include <algorithm>

#include "project/photo_entry_store.h"
#include "text/unicode.h"

using nlohmann::ordered_json;

namespace {

// The object with `value` as its member `key` at `place` (at the end past its last member).
void insert_at(ordered_json& object, std::size_t place, const std::string& key, ordered_json value) {
  // Assigning a new key to an ordered_json appends it, so a place in the middle needs a rebuild.
  // "b" at place 1 of {a, c} gives {a, b, c}. `key` must not be in the object yet, or its old
  // value would overwrite the new one.
  ordered_json rebuilt = ordered_json::object();
  std::size_t i = 0;
  bool put = false;
  for (auto& [name, member] : object.items()) {
    if (i++ == place) {
      rebuilt[key] = std::move(value);
      put = true;
    }
    rebuilt[name] = std::move(member);
  }
  if (!put) rebuilt[key] = std::move(value);
  object = std::move(rebuilt);
}

// A missing key gives the number of members, which insert_at() takes as "append".
std::size_t place_of(const ordered_json& object, const std::string& key) {
  std::size_t i = 0;
  for (const auto& [name, member] : object.items()) {
    if (name == key) return i;
    ++i;
  }
  return i;
}

bool same_members(const EntryMembers& a, const EntryMembers& b) {
  if (a.members.size() != b.members.size()) return false;
  for (std::size_t i = 0; i < a.members.size(); ++i) {
    const EntryMembers::Member &x = a.members[i], &y = b.members[i];
    // Places are left out of the comparison, so a writer that merely reordered members causes no
    // refusal. Names count just where a value exists; otherwise the name is only the photo's path.
    if (x.photo != y.photo || x.value != y.value || (x.value && x.name != y.name)) return false;
  }
  return true;
}

}  // namespace

EntryMembers entry_members(const ordered_json& object, const std::vector<std::string>& photos) {
  EntryMembers found;
  const auto all = object.find(photo_entries_key);
  found.entries_present = all != object.end() && all->is_object();
  found.entries_place = place_of(object, photo_entries_key);
  for (const std::string& photo : photos) {
    // A photo without a member is still recorded, with no value, which keeps the list aligned with
    // `photos`.
    EntryMembers::Member member{photo, photo, std::nullopt, 0};
    if (found.entries_present) {
      const std::string wanted = nfc(photo);
      std::size_t i = 0;
      for (const auto& [name, value] : all->items()) {
        if (nfc(name) == wanted) {
          member.name = name;
          member.value = value;
          member.place = i;
          break;
        }
        ++i;
      }
    }
    found.members.push_back(std::move(member));
  }
  return found;
}

bool EntriesChange::changed() const { return !same_members(before, after); }

EntriesChange store_photo_entries(ordered_json& object, const std::vector<std::pair<std::string, PhotoEntry>>& entries) {
  std::vector<std::string> photos;
  for (const auto& [photo, entry] : entries) photos.push_back(photo);
  EntriesChange change;
  change.before = entry_members(object, photos);
  // Edited on a copy: if a later photo's entry throws, the earlier ones have not touched `object`.
  ordered_json edited = object;
  for (const auto& [photo, entry] : entries) store_photo_entry(edited, photo, entry);
  change.after = entry_members(edited, photos);
  object = std::move(edited);
  return change;
}

void replace_members(ordered_json& object, const EntryMembers& from, const EntryMembers& to) {
  std::vector<std::string> photos;
  for (const EntryMembers::Member& member : from.members) photos.push_back(member.photo);
  // Checked before anything is erased, so a refusal leaves the object as it was.
  if (!same_members(entry_members(object, photos), from)) throw EntriesChangedMeanwhile();
  const bool any = std::any_of(to.members.begin(), to.members.end(),
                               [](const EntryMembers::Member& m) { return m.value.has_value(); });
  auto all = object.find(photo_entries_key);
  if (all != object.end() && all->is_object())
    for (const EntryMembers::Member& member : from.members)
      if (member.value) all->erase(member.name);
  // Nothing has been erased on this path, because the erasing above needs an object. A null is
  // dropped so that the key can be put back at its recorded place.
  if (any && all != object.end() && !all->is_object()) {
    if (!all->is_null())
      throw std::runtime_error("「" + std::string(photo_entries_key) + "」の値がオブジェクトではありません。");
    object.erase(photo_entries_key);
    all = object.end();
  }
  if (any && all == object.end()) {
    insert_at(object, to.entries_place, photo_entries_key, ordered_json::object());
    // insert_at() replaced the whole object, so the earlier iterator is no longer valid.
    all = object.find(photo_entries_key);
  }
  if (any) {
    std::vector<const EntryMembers::Member*> placed;
    for (const EntryMembers::Member& member : to.members)
      if (member.value) placed.push_back(&member);
    // Places were counted with the whole set present, so lower ones go in first. With a and c
    // missing from {a, b, c, d}, a at 0 gives {a, b, d} and c at 2 restores the order; c first
    // would land after d.
    std::sort(placed.begin(), placed.end(), [](const auto* a, const auto* b) { return a->place < b->place; });
    for (const EntryMembers::Member* member : placed) insert_at(*all, member->place, member->name, *member->value);
  }
  if (all != object.end() && all->is_object() && all->empty()) object.erase(photo_entries_key);
}
