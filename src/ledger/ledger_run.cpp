#include "ledger/ledger_run.h"

#include <exception>
#include <vector>

#include "platform/path_text.h"
#include "project/project_file.h"
#include "text/unicode.h"
#include "tree/photo_collection.h"
#include "tree/photo_tree.h"

namespace {

// Counts pages only.
class CountingSink : public PageSink {
 public:
  void title_page(const PlannedTitlePage&) override {}
  void album_slot(const PlannedSlot&) override {}
  void page_end() override {}
};

// The failure as the front end shows it, and its trace for the error output.
void take_failure(LedgerOutcome& outcome, const std::string& what, const std::string& photo_path) {
  outcome.failure.text = "リストの作成に失敗しました:\n" + what + "\n" + photo_path;
  outcome.failure.trace = "台帳の作成に失敗しました: " + what + (photo_path.empty() ? "" : " (" + photo_path + ")");
}

// The photo's path for a failure's text, also where the walk made none.
std::string photo_path_text(const LedgerRequest& request, const PhotoRecord& photo) {
  return utf8_of(photo.path.empty() ? request.project_folder / path_of_utf8(entry_key(photo.components)) : photo.path);
}

}  // namespace

bool walk_photos(const PhotoList& photos, PagePlan& plan, PageSink& sink, Host& host,
                 const PhotoRecord*& current_photo) {
  for (const PhotoRecord& photo : photos) {
    current_photo = &photo;
    if (host.stop_requested()) return false;
    plan.add_photo(photo, sink);
  }
  plan.finish(sink);
  return true;
}

void take_tallies(const PagePlan& plan, LedgerOutcome& outcome) {
  outcome.kousyu = plan.kousyu();
  outcome.title_page_count = plan.title_page_count();
  outcome.page_count = plan.page_count();
}

End count_run(const LedgerRequest& request, const PhotoList& photos, Host& host, LedgerOutcome& outcome,
              const PhotoRecord*& current_photo) {
  PagePlan plan(request.layout);
  CountingSink counting;
  if (!walk_photos(photos, plan, counting, host, current_photo)) return End::stopped;
  take_tallies(plan, outcome);
  outcome.text = count_info_line(plan.title_page_count(), plan.page_count(), outcome.photo_count);
  return End::done;
}

LedgerOutcome run_on_photos(const LedgerRequest& request, Host& host, PhotoRun run, PhotoPaths paths) {
  LedgerOutcome outcome;

  // A project file that cannot be written is told too; one that cannot be read or whose lock
  // stays taken is told in its own words, and the wait for its lock can be stopped.
  ProjectFileWait wait;
  wait.waiting = [&host](const std::string& text) { host.waiting(text); };
  wait.stop = [&host] { return host.stop_requested(); };
  try {
    write_project_file(request.memory_file_name, request.labels, request.entries, request.shoot_date,
                       request.layout.name, wait);
  } catch (const ProjectFileWaitStopped&) {
    outcome.end = End::stopped;
    return outcome;
  } catch (const ProjectFileRefused& e) {
    outcome.failure = {e.what(), std::string("台帳の作成に失敗しました: ") + e.what()};
    outcome.end = End::failed;
    outcome.before_start = true;
    return outcome;
  } catch (const std::exception& e) {
    take_failure(outcome, e.what(), "");
    outcome.end = End::failed;
    outcome.before_start = true;
    return outcome;
  }
  const std::string selected_subfolder = request.work_type == all_work_types ? "" : request.work_type;
  outcome.kousyu_mei = selected_subfolder.empty() ? "" : trim_unicode(display_name(selected_subfolder));
  host.work_type_chosen(outcome.kousyu_mei);

  PhotoList photos;
  const PhotoRecord* current_photo = nullptr;
  try {
    photos = collect_photos(request.project_folder, path_of_utf8(selected_subfolder), paths);
    // Most projects mark no photo: no key made for each of their photos then.
    if (!request.photo_entries.by_path.empty())
      std::erase_if(photos, [&](const PhotoRecord& photo) { return request.photo_entries.excludes(entry_key(photo.components)); });
    outcome.photo_count = static_cast<int>(photos.size());
    if (photos.empty()) {
      outcome.text = no_photos_text;
      outcome.end = End::nothing_to_do;
      return outcome;
    }
    outcome.end = run(request, photos, host, outcome, current_photo);
  } catch (const std::exception& e) {
    take_failure(outcome, e.what(), current_photo ? photo_path_text(request, *current_photo) : "");
    outcome.end = End::failed;
  }
  return outcome;
}

LedgerOutcome count_file_list(const LedgerRequest& request, Host& host) {
  return run_on_photos(request, host, count_run, PhotoPaths::left_empty);
}
