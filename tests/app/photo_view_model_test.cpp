#include "app/photo_view_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

struct NodeRow {
  std::string caption;
  int depth;
  std::string parent;  // caption of the node above; "" at the top
};

struct PhotoRow {
  std::string relative;
  std::string number;
  int page, slot, title_page;
};

std::vector<std::string> split_components(const std::string& relative) {
  std::vector<std::string> parts(1);
  for (char c : relative) {
    if (c == '/') parts.emplace_back();
    else parts.back() += c;
  }
  return parts;
}

}  // namespace

// The tree and the numbers of a sample project, against the ledger's paging: a title page per
// work type, three photos a page, numbers counted per work type.
TEST(PhotoViewModel, TreeCountsAndLedgerNumbersOfASampleProject) {
  TempDir dir;
  for (const char* file : {"01_基礎/01_掘削/a.jpg", "01_基礎/01_掘削/b.jpg", "01_基礎/02_配筋/c.jpg",
                           "01_基礎/02_配筋/d.jpg", "01_基礎/e.jpg", "02_躯体/f.JPG", "_控え/g.jpg",
                           "01_基礎/_没/h.jpg", "z.jpg", "01_基礎/memo.txt"})
    dir.write(file, "x");
  const ViewModel model = view_model(dir.path());

  std::vector<NodeRow> nodes;
  for (const ViewNode& node : model.nodes)
    nodes.push_back({node_caption(node), node.depth,
                     node.parent < 0 ? "" : node_caption(model.nodes[static_cast<std::size_t>(node.parent)])});
  const std::vector<NodeRow> expected_nodes{
      {"基礎 (5)", 0, ""}, {"掘削 (2)", 1, "基礎 (5)"}, {"配筋 (2)", 1, "基礎 (5)"},
      {"躯体 (1)", 0, ""}, {"（工事名称フォルダ直下） (1)", 0, ""},
  };
  ASSERT_EQ(nodes.size(), expected_nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    EXPECT_EQ(nodes[i].caption, expected_nodes[i].caption) << i;
    EXPECT_EQ(nodes[i].depth, expected_nodes[i].depth) << i;
    EXPECT_EQ(nodes[i].parent, expected_nodes[i].parent) << i;
  }

  // Pages: 0 title 基礎, 1 a b c, 2 d e, 3 title 躯体, 4 f, 5 title (root), 6 z.
  const std::vector<PhotoRow> expected_photos{
      {"01_基礎/01_掘削/a.jpg", "No.1", 1, 0, 0}, {"01_基礎/01_掘削/b.jpg", "No.2", 1, 1, 0},
      {"01_基礎/02_配筋/c.jpg", "No.3", 1, 2, 0}, {"01_基礎/02_配筋/d.jpg", "No.4", 2, 0, 0},
      {"01_基礎/e.jpg", "No.5", 2, 1, 0},         {"02_躯体/f.JPG", "No.1", 4, 0, 3},
      {"z.jpg", "No.1", 6, 0, 5},
  };
  ASSERT_EQ(model.photos.size(), expected_photos.size());
  for (std::size_t i = 0; i < model.photos.size(); ++i) {
    const ViewPhoto& p = model.photos[i];
    EXPECT_EQ(p.relative, expected_photos[i].relative);
    EXPECT_EQ(ledger_number_text(p.number), expected_photos[i].number) << p.relative;
    EXPECT_EQ(p.page, expected_photos[i].page) << p.relative;
    EXPECT_EQ(p.slot, expected_photos[i].slot) << p.relative;
    EXPECT_EQ(p.title_page, expected_photos[i].title_page) << p.relative;
  }
  EXPECT_EQ(model.page_count, 7);
  EXPECT_EQ(model.nodes[0].photos, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(model.nodes[4].photos, (std::vector<std::size_t>{6}));
}

// Photos directly in the project folder form a group of the ledger wherever they fall between
// work types: a node at each such place. A work type all 除外 does not part them, as the ledger
// holds none of its photos; counts leave 除外 photos out.
TEST(PhotoViewModel, NodesOfTheProjectFolderAndCountsFollowTheLedgersGroups) {
  PhotoList photos;
  for (const char* file : {"0.jpg", "01_基礎/a.jpg", "01_基礎/b.jpg", "1.jpg", "02_躯体/c.jpg", "2.jpg",
                           "03_舗装/d.jpg", "3.jpg"})
    photos.push_back({file, split_components(file)});
  PhotoEntries entries;
  entries.by_path["01_基礎/b.jpg"].excluded = true;
  entries.by_path["02_躯体/c.jpg"].excluded = true;  // 1.jpg and 2.jpg are one group
  entries.by_path["3.jpg"].excluded = true;
  const ViewModel model = view_model_of(photos, entries);
  std::vector<std::string> captions;
  for (const ViewNode& node : model.nodes) captions.push_back(node_caption(node));
  EXPECT_EQ(captions, (std::vector<std::string>{"（工事名称フォルダ直下） (1)", "基礎 (1)", "（工事名称フォルダ直下） (2)",
                                                "躯体 (0)", "舗装 (1)", "（工事名称フォルダ直下） (0)"}));
  EXPECT_EQ(model.nodes[2].photos, (std::vector<std::size_t>{3, 5}));
  // Title pages: root, 基礎, root again (1.jpg and 2.jpg), 舗装.
  EXPECT_EQ(model.photos[5].title_page, model.photos[3].title_page);
  EXPECT_EQ(model.photos[6].delivery_serial, 5);
}

// The guess of the first screen, from the folders it lies in only, against the model's first
// node: the same photos, files and order, or none where it cannot tell.
TEST(PhotoViewModel, FirstNodeGuessIsTheModelsFirstScreenOrNothing) {
  struct Case {
    std::vector<std::string> files;
    std::size_t count;
    std::vector<std::string> expected;  // relative paths; empty: no guess
  };
  const std::vector<Case> cases{
      // Subfolders before the work type's own photos, "_" folders and other files left out.
      {{"01_基礎/01_掘削/a.jpg", "01_基礎/01_掘削/b.jpg", "01_基礎/02_配筋/c.jpg", "01_基礎/e.jpg", "01_基礎/_没/h.jpg",
        "01_基礎/memo.txt", "_控え/g.jpg", "02_躯体/f.JPG"},
       3,
       {"01_基礎/01_掘削/a.jpg", "01_基礎/01_掘削/b.jpg", "01_基礎/02_配筋/c.jpg"}},
      // A folder's photos sort as its name and a backslash: "A-1" comes before "A".
      {{"A/a.jpg", "A-1/b.jpg", "A-1/c.jpg"}, 5, {"A-1/b.jpg", "A-1/c.jpg"}},
      // Never past the first folder, however many are asked for.
      {{"01/a.jpg", "02/b.jpg"}, 5, {"01/a.jpg"}},
      // Photos directly in the project folder first, or a first folder without photos: no guess.
      {{"00.jpg", "01_基礎/a.jpg"}, 3, {}},
      {{"01_空/memo.txt", "02_基礎/a.jpg"}, 3, {}},
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    TempDir dir;
    for (const std::string& file : cases[c].files) dir.write(file, "x");
    const PhotoList guess = first_node_guess(dir.path(), cases[c].count);
    std::vector<std::string> relatives;
    for (const PhotoRecord& photo : guess) relatives.push_back(entry_key(photo.components));
    EXPECT_EQ(relatives, cases[c].expected) << c;
    if (guess.empty()) continue;
    const ViewModel model = view_model(dir.path());
    ASSERT_FALSE(model.nodes.empty()) << c;
    for (std::size_t row = 0; row < guess.size(); ++row) {
      ASSERT_LT(row, model.nodes.front().photos.size()) << c;
      EXPECT_EQ(model.nodes.front().photos[row], row) << c;
      EXPECT_EQ(model.photos[row].record.path, guess[row].path) << c;
    }
  }
}
