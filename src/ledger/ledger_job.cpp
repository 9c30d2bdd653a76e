#include "ledger/ledger_job.h"

#include <exception>

#include "ledger/ledger_pdf.h"
#include "ledger/page_layout.h"
#include "ledger/page_plan.h"
#include "ledger/pdf_rewrite.h"
#include "ledger/photo_box.h"
#include "ledger/photo_pipeline.h"
#include "platform/path_text.h"
#include "project/project_file.h"
#include "text/file_names.h"
#include "text/unicode.h"
#include "tree/photo_collection.h"
#include "tree/photo_tree.h"

namespace fs = std::filesystem;

namespace {

// Ends every job exactly once, on every way out of it.
class JobEnd {
 public:
  explicit JobEnd(JobHost& host) : host_(host) {}
  ~JobEnd() { host_.finished(); }
  JobEnd(const JobEnd&) = delete;
  JobEnd& operator=(const JobEnd&) = delete;

 private:
  JobHost& host_;
};

// A path as the user's system spells it (backslashes on Windows).
std::string native_text(fs::path p) { return utf8_of(p.make_preferred()); }

// Counts pages only.
class CountingSink : public PageSink {
 public:
  void title_page(const std::string&) override {}
  void album_slot(const PlannedSlot&) override {}
  void page_end() override {}
};

// Draws title pages and slots onto the ledger's canvas.
class DrawingSink : public PageSink {
 public:
  DrawingSink(DrawContext& ctx, const JobRequest& request, const EntrySnapshot& entries,
              PhotoPipeline& photos, int photo_total, JobHost& host)
      : ctx_(ctx), request_(request), entries_(entries), photos_(photos), photo_total_(photo_total), host_(host) {}

  void title_page(const std::string& display_kousyu) override {
    draw_title_page(ctx_, request_.labels, entries_, display_kousyu);
  }

  void album_slot(const PlannedSlot& slot) override {
    PreparedPhoto photo = photos_.take(static_cast<size_t>(slot.file_count_total));
    const std::string status_line = photo_status_line(slot.file_count_total + 1, photo_total_,
                                                      {photo.width, photo.height}, photo_qual, photo.board_drawn);
    AlbumSlot album{slot.file_count_in_folder, slot.kousyu_page_count, slot.display_kousyu,
                    work_content_memo(slot.photo->components)};
    draw_album_slot(ctx_, request_.labels, entries_, album, host_.shoot_date_shown(), photo);
    host_.photo_placed(static_cast<size_t>(slot.file_count_total) + 1, static_cast<size_t>(photo_total_),
                       status_line);
  }

  void page_end() override { end_page(ctx_); }

 private:
  DrawContext& ctx_;
  const JobRequest& request_;
  const EntrySnapshot& entries_;
  PhotoPipeline& photos_;
  int photo_total_;
  JobHost& host_;
};

DocumentInfo document_info(const std::string& title, const EntrySnapshot& entries,
                           const std::string& kousyu_mei, const std::string& apptitle) {
  DocumentInfo info;
  info.title = title;
  info.subject = kousyu_mei;
  info.author = entries.sekousya;
  info.keywords = entries.sekousya.empty() ? title : title + ", " + entries.sekousya;
  info.creator = pdf_creator(apptitle);
  return info;
}

std::string completion_text(const JobRequest& request, const std::string& kousyu_mei, const PagePlan& plan,
                            size_t photo_count, const std::string& summary) {
  return request.labels.title_kouji_mei + ": " + request.kouji_mei + "\n" + request.labels.title_kousyu_mei +
         ": " + (kousyu_mei.empty() ? "(一括作成)" : kousyu_mei) + "\n" + "総ページ数: " +
         std::to_string(plan.title_page_count() + plan.page_count()) + " ページ (表紙ページ数: " +
         std::to_string(plan.title_page_count()) + " ページ / 中ページ数: " + std::to_string(plan.page_count()) +
         " ページ)\n\n総ファイル数: " + std::to_string(photo_count) + " 件\n\n作成したPDFファイルを圧縮しました\n" +
         summary;
}

void report_failure(JobHost& host, const std::string& what, const std::string& photo_path) {
  host.failure_traced("台帳の作成に失敗しました: " + what + (photo_path.empty() ? "" : " (" + photo_path + ")"));
  host.show_error("エラー", "リストの作成に失敗しました:\n" + what + "\n" + photo_path);
}

// The user's set-up, kept in the settings and written to the project file. Throws when the
// project file cannot be written.
RunSetup prepare(const JobRequest& request, JobHost& host) {
  RunSetup setup = host.run_started(request.kind);
  host.settings_captured(setup.entries, setup.shoot_date);
  write_project_file(request.memory_file_name, request.labels, setup.entries, setup.shoot_date);
  return setup;
}

// One pass of the paging plan over the photos, with the user's stop requests between them.
// False when the user stopped the run; `current_photo` names the photo in hand.
bool walk_photos(const PhotoList& photos, PagePlan& plan, PageSink& sink, JobHost& host,
                 std::string& current_photo) {
  for (const PhotoRecord& photo : photos) {
    current_photo = utf8_of(photo.path);
    if (host.stop_requested() && host.ask_yes_no("中断確認", "集計を中止しますか？")) return false;
    plan.add_photo(photo, sink);
  }
  plan.finish(sink);
  return true;
}

void take_tallies(const PagePlan& plan, JobOutcome& outcome) {
  outcome.kousyu = plan.kousyu();
  outcome.title_page_count = plan.title_page_count();
  outcome.page_count = plan.page_count();
}

JobOutcome::End count_run(const PhotoList& photos, JobHost& host, JobOutcome& outcome,
                          std::string& current_photo) {
  PagePlan plan;
  CountingSink counting;
  if (!walk_photos(photos, plan, counting, host, current_photo)) return JobOutcome::End::stopped;
  take_tallies(plan, outcome);
  host.pages_counted({plan.title_page_count(), plan.page_count(), outcome.photo_count});
  return JobOutcome::End::finished;
}

// What the photo workers need to prepare the photo of the list.
PhotoRequest photo_request(const JobRequest& request, const EntrySnapshot& entries, const PhotoRecord& photo) {
  PhotoRequest r;
  r.listed_path = photo.path;
  ControlCodes codes = control_codes(photo.components);
  r.board.corner = codes.corner;
  r.board.align = codes.align;
  r.board.caption_kouji_mei = request.labels.title_kouji_mei;
  r.board.caption_kousyu_mei = request.labels.title_kousyu_mei;
  r.board.caption_koujibasyo = request.labels.title_koujibasyo;
  r.board.kouji_mei = entries.kouji_mei;
  r.board.display_kousyu = display_kousyu_of(group_key(photo.components));
  r.board.kouji_kasyo = entries.kouji_kasyo;
  r.board.sekounaiyou = work_content_signboard(photo.components);
  return r;
}

// Saves the drawn ledger, runs the rewrite pass and reports the result. A failed save is
// shown in the status line and fails the job: no completion text over a ledger that is not
// there, or is the one from before. A failed opening is shown in the status line only.
void finish_ledger(const JobRequest& request, LedgerPdf& pdf, const fs::path& pdf_path, const PagePlan& plan,
                   const PhotoList& photos, JobHost& host, JobOutcome& outcome) {
  const std::string path_text = native_text(pdf_path);
  host.status("PDFを作成中...");
  try {
    pdf.save();
    outcome.pdf_path = pdf_path;
    host.status("PDFを作成しました (" + path_text + ")");
  } catch (const std::exception& e) {
    host.status("エラー : PDFの作成に失敗しました\u3000(" + path_text + "):\n" + e.what());
    throw std::runtime_error("PDFの作成に失敗しました\u3000(" + path_text + "): " + e.what());
  }
  const std::string summary = compress_pdf_metadata_only(path_text, [&](const std::string& s) { host.status(s); });
  host.show_info("完了", completion_text(request, outcome.kousyu_mei, plan, photos.size(), summary));
  try {
    if (host.open_ledger(pdf_path)) host.status("PDFを開きました (" + path_text + ")");
  } catch (const std::exception& e) {
    host.status("エラー : PDFを開くことに失敗しました\u3000(" + path_text + "):\n" + e.what());
  }
}

JobOutcome::End create_run(const JobRequest& request, const EntrySnapshot& entries, const PhotoList& photos,
                           JobHost& host, JobOutcome& outcome, std::string& current_photo) {
  const FontFile font = find_ledger_font(request.preferred_font);
  const LedgerFont ledger_font(font);  // outlives the canvas that draws with it
  std::string name_part = entries.kouji_mei;
  if (!entries.kouji_mei.empty() && !outcome.kousyu_mei.empty()) name_part += "_" + outcome.kousyu_mei;
  const std::string title = request.labels.title_name + "(" + name_part + ")";
  const fs::path pdf_path = request.project_folder / path_of_utf8(safe_file_name_part(request.labels.title_name) +
                                                                  "(" + safe_file_name_part(name_part) + ").pdf");
  LedgerPdf pdf(pdf_path, document_info(title, entries, outcome.kousyu_mei, request.apptitle),
                ledger_font.cairo_face());
  PhotoPipeline pipeline(
      photos.size(), [&](size_t index) { return photo_request(request, entries, photos[index]); }, font);
  DrawingSink drawing(pdf.context(), request, entries, pipeline, outcome.photo_count, host);
  PagePlan plan;
  if (!walk_photos(photos, plan, drawing, host, current_photo)) {
    pdf.discard();
    return JobOutcome::End::stopped;
  }
  take_tallies(plan, outcome);
  finish_ledger(request, pdf, pdf_path, plan, photos, host, outcome);
  return JobOutcome::End::finished;
}

}  // namespace

JobOutcome create_file_list(const JobRequest& request, JobHost& host) {
  const JobEnd end_of_job(host);
  JobOutcome outcome;

  // Its failures (a project file that cannot be written) are reported too; the job still
  // passes through its end so the controls come back.
  RunSetup setup;
  try {
    setup = prepare(request, host);
  } catch (const std::exception& e) {
    report_failure(host, e.what(), "");
    outcome.end = JobOutcome::End::preparation_failed;
    return outcome;
  }
  const std::string selected_subfolder = setup.work_type == all_work_types ? "" : setup.work_type;
  outcome.kousyu_mei = selected_subfolder.empty() ? "" : trim_unicode(display_name(selected_subfolder));
  host.work_type_chosen(outcome.kousyu_mei);

  std::string current_photo;
  try {
    const PhotoList photos = collect_photos(request.project_folder, path_of_utf8(selected_subfolder));
    outcome.photo_count = static_cast<int>(photos.size());
    if (photos.empty()) {
      host.show_info("完了", no_photos_text);
      outcome.end = JobOutcome::End::no_photos;
      return outcome;
    }
    outcome.end = request.kind == RunKind::create
                      ? create_run(request, setup.entries, photos, host, outcome, current_photo)
                      : count_run(photos, host, outcome, current_photo);
  } catch (const std::exception& e) {
    report_failure(host, e.what(), current_photo);
    outcome.end = JobOutcome::End::failed;
  }
  return outcome;
}
