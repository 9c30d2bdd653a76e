#pragma once
// What the photo view shows of a project before any photo is read: the tree of work types and
// their folders with photo counts, and every photo in ledger order with the number and page
// the ledger gives it. The ledger's own paging plan numbers them, so the view and the PDF agree.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "ledger/ledger_layout.h"
#include "project/photo_entries.h"
#include "tree/photo_record.h"

// The nodes of the photos directly in the project folder, one per group of them in the ledger.
inline constexpr const char* project_root_node = "（工事名称フォルダ直下）";

struct ViewPhoto {
  PhotoRecord record;
  std::string relative;       // below the project folder with "/", as the entries name it
  std::string name;           // the file's own name
  // Its place in the ledger, as the paging plan gives it. A 除外 photo has none: number 0, page
  // and title page -1.
  int number = 0;             // the ledger's "No.n" of the photo within its work type
  int page = -1;              // the ledger's page holding it, from 0, title pages counted
  int slot = 0;               // its slot on that page, 0 the first
  int page_label = 0;         // its album page within the work type, from 1
  int title_page = -1;        // the page of its work type's title page
  // Its シリアル番号 in a delivery of the whole project: its place among the photos the ledger
  // holds, from 1; 0 for a 除外 photo.
  int delivery_serial = 0;
  std::string display_kousyu; // the work type as its title page shows it
};

struct ViewNode {
  std::string label;              // the folder's display name, or project_root_node
  std::string folder;             // below the project folder with "/"; "" for the first node
  int parent = -1;                // index of the node above; -1 at the top
  int depth = 0;                  // 0 for work types and the first node
  std::vector<std::size_t> photos;  // indexes into ViewModel::photos, all depths below, in ledger order
  std::size_t in_ledger = 0;        // of those, the photos the ledger holds: 除外 ones not counted
};

struct ViewModel {
  LedgerLayout layout = default_ledger_layout();  // the ledger's, which paged the photos
  std::vector<ViewPhoto> photos;  // in ledger order
  std::vector<ViewNode> nodes;    // each node before its children; work types in ledger order
  int page_count = 0;             // of the whole ledger, title pages counted
};

// The model of the photos as the walk lists them; those `entries` mark 除外 stay in the tree but
// are paged as the ledger pages them, not at all. Nodes of photos directly in the project folder
// are there only where such photos lie.
ViewModel view_model_of(PhotoList photos, const PhotoEntries& entries = {},
                        const LedgerLayout& layout = default_ledger_layout());
// The model of a project folder's photos ("_" folders left out, as the ledger leaves them).
ViewModel view_model(const std::filesystem::path& project_folder, const PhotoEntries& entries = {},
                     const LedgerLayout& layout = default_ledger_layout());

// A guess of the first `count` photos the first node holds, which are the first of the whole
// list: those of the first folder in ledger order, from listing only the folders they lie in.
// Empty when photos directly in the project folder come first. Only the model tells; the guess
// lets the first screen's thumbnails be asked for before the whole folder is walked.
PhotoList first_node_guess(const std::filesystem::path& project_folder, std::size_t count);

// "No.3".
std::string ledger_number_text(int number);
// The node's label with the count of its photos in the ledger: "基礎 (12)".
std::string node_caption(const ViewNode& node);
