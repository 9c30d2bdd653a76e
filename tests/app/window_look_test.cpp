// What the window shows under the styles Qt ships on every platform: the create button's
// colours and the read-only fields.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "rendered_pixels.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

namespace {

// The fixture's window tests, run once for each style name given at the end.
class WindowStyles : public WindowTest, public ::testing::WithParamInterface<const char*> {};

void pick(QComboBox* list, int index) {
  // setCurrentIndex does not emit activated, which Qt keeps for the user's own choice, so it is
  // sent by hand.
  list->setCurrentIndex(index);
  emit list->activated(index);
}

}  // namespace

TEST_P(WindowStyles, CreateButtonShowsExactlyItsColourInEveryState) {
  // Set before the window is built, so the controls are made under the style being tested.
  StyleForTest style(GetParam());
  const fs::path project = dir.mkdir("現場");
  auto job = std::make_shared<GatedJob>();
  window(job);
  QPushButton* button = ui().btn_create;
  struct Seen {
    const char* when;
    QColor left, right;
  };
  std::vector<Seen> seen;
  // The states are only recorded here and compared at the end, so one wrong colour does not keep
  // the later states from being seen.
  auto look = [&](const char* when) {
    seen.push_back({when, rendered_left_background(button), rendered_right_background(button)});
  };

  look("lightgray at start-up, disabled");
  choose(project);
  pick(ui().dropdown, 0);
  // The job is now held at its first photo, so the running state cannot pass before the pixels are
  // read.
  wait_until([&] { return job->reached == 1; });
  QCoreApplication::processEvents();
  look("tomato while a job runs");
  // One permit for each of the job's two photos, so it runs through to its end.
  job->gate.release(2);
  wait_for_jobs(1);
  look("lightblue when the job has ended");
  choose(project);
  look("lightgray after the next folder choice");

  const QColor expected[] = {QColor("#D3D3D3"), QColor("#FF6347"), QColor("#ADD8E6"), QColor("#D3D3D3")};
  // Guards the loop below, which uses the same index for both lists.
  ASSERT_EQ(seen.size(), std::size(expected));
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(seen[i].when);
    EXPECT_EQ(seen[i].left, expected[i]);
    EXPECT_EQ(seen[i].right, expected[i]);
  }
}

TEST_P(WindowStyles, ReadOnlyFieldsShowTheWindowsBackgroundAndEditableOnesTheirOwn) {
  StyleForTest style(GetParam());
  const fs::path project = dir.mkdir("現場");
  window();
  choose(project);  // makes the two fields writable for a moment and read-only again
  // The expected colours come from the application's palette for line edits, not from fixed
  // values, as they may differ between styles.
  const QPalette standard = QApplication::palette(ui().kouji_mei_entry);
  for (QLineEdit* field : {ui().kouji_mei_entry, ui().kousyu_mei_entry}) {
    EXPECT_TRUE(field->isReadOnly());
    EXPECT_EQ(rendered_right_background(field), standard.color(QPalette::Window));
  }
  for (QLineEdit* field : {ui().kouji_number_entry, ui().kouji_kasyo_entry, ui().kouki_entry, ui().sekousya_entry})
    EXPECT_EQ(rendered_right_background(field), standard.color(QPalette::Base));
  // The construction name is still there to be selected and copied.
  ui().kouji_mei_entry->selectAll();
  EXPECT_EQ(text(ui().kouji_mei_entry->selectedText()), "現場");
}

// Two tests with two styles make four runs.
INSTANTIATE_TEST_SUITE_P(QtStyles, WindowStyles, ::testing::Values("Fusion", "Windows"));
