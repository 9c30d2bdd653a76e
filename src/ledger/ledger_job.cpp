#include "ledger/ledger_job.h"

#include <exception>
#include <future>
#include <optional>

#include "ledger/ledger_pdf.h"
#include "ledger/ledger_run.h"
#include "ledger/ledger_workbook.h"
#include "ledger/page_contents.h"
#include "ledger/page_drawing.h"
#include "ledger/page_plan.h"
#include "ledger/pdf_rewrite.h"
#include "ledger/photo_box.h"
#include "ledger/photo_pipeline.h"
#include "platform/allocator.h"
#include "platform/path_text.h"
#include "text/file_names.h"
#include "tree/photo_tree.h"

namespace fs = std::filesystem;

namespace {

// A path as the user's system spells it (backslashes on Windows).
std::string native_text(fs::path p) { return utf8_of(p.make_preferred()); }

// Draws title pages and slots onto the ledger's canvas and into its workbook, whichever the
// run writes, from the same contents and the same prepared photo.
class DrawingSink : public PageSink {
 public:
  DrawingSink(LedgerPdf* pdf, LedgerWorkbook* workbook, const LedgerRequest& request, PhotoPipeline& photos,
              int photo_total, Host& host)
      : pdf_(pdf), workbook_(workbook), request_(request), photos_(photos), photo_total_(photo_total), host_(host) {}

  void title_page(const PlannedTitlePage& page) override {
    const TitlePageContents contents = title_page_contents(request_.layout, request_.labels, request_.entries, page);
    if (pdf_) draw_title_page(pdf_->context(), contents);
    if (workbook_) workbook_->title_page(page, contents);
  }

  void album_slot(const PlannedSlot& slot) override {
    PreparedPhoto photo = photos_.take(static_cast<size_t>(slot.file_count_total));
    const std::string status_line = photo_status_line(slot.file_count_total + 1, photo_total_,
                                                      {photo.width, photo.height}, photo_qual, photo.board_drawn);
    const SlotContents contents = slot_contents(request_.layout, request_.labels, request_.entries,
                                                request_.photo_entries, slot, &photo, shoot_date_shown());
    if (pdf_) draw_album_slot(pdf_->context(), contents, &photo);
    if (workbook_) workbook_->album_slot(contents, photo, utf8_of(slot.photo->path.filename()));
    host_.status(status_line);
    host_.progress(static_cast<size_t>(slot.file_count_total) + 1, static_cast<size_t>(photo_total_));
  }

  void page_end() override {
    if (pdf_) end_page(pdf_->context());
    if (workbook_) workbook_->page_end();
  }

 private:

  // The user may tick or clear the check box while the run goes on.
  bool shoot_date_shown() const {
    // The live flag wins when the request carries one and is read again for each slot; otherwise
    // the value set at the start holds for the whole run.
    return request_.shoot_date_shown ? request_.shoot_date_shown->load() : request_.shoot_date;
  }

  LedgerPdf* pdf_;
  LedgerWorkbook* workbook_;
  const LedgerRequest& request_;
  PhotoPipeline& photos_;
  int photo_total_;
  Host& host_;
};

DocumentInfo document_info(const std::string& title, const EntrySnapshot& entries,
                           const std::string& kousyu_mei, const std::string& apptitle) {
  DocumentInfo info;
  info.title = title;
  info.subject = kousyu_mei;
  info.author = entries.sekousya;
  // Without a contractor the title stands alone, which avoids a trailing comma in the keywords.
  info.keywords = entries.sekousya.empty() ? title : title + ", " + entries.sekousya;
  info.creator = pdf_creator(apptitle);
  return info;
}

// The dialog's lines; the PDF's compression summary when a PDF was made, and the workbook's
// path when one was.
std::string completion_text(const LedgerRequest& request, const std::string& kousyu_mei, const PagePlan& plan,
                            size_t photo_count, const std::optional<std::string>& summary,
                            const std::optional<fs::path>& xlsx_path) {
  std::string text = request.labels.title_kouji_mei + ": " + request.kouji_mei + "\n" +
                     request.labels.title_kousyu_mei + ": " + (kousyu_mei.empty() ? "(一括作成)" : kousyu_mei) + "\n" +
                     page_totals_text(plan.title_page_count(), plan.page_count()) + "\n\n総ファイル数: " +
                     std::to_string(photo_count) + " 件\n";
  if (summary) text += "\n作成したPDFファイルを圧縮しました\n" + *summary;
  if (xlsx_path) text += "\nExcel: " + native_text(*xlsx_path);
  return text;
}

// The end of one output's save, told in the status line: `save` finishes it. A failed save is
// shown there and fails the job: no completion text over a file that is not there, or is the
// one from before.
template <typename Save>
void finish_save(const char* kind, const fs::path& path, Host& host, Save save) {
  const std::string path_text = native_text(path);
  try {
    save();
    host.status(std::string(kind) + "を作成しました (" + path_text + ")");
  } catch (const std::exception& e) {
    host.status("エラー : " + std::string(kind) + "の作成に失敗しました\u3000(" + path_text + "):\n" + e.what());
    throw std::runtime_error(std::string(kind) + "の作成に失敗しました\u3000(" + path_text + "): " + e.what());
  }
}

// Saves what was drawn, runs the rewrite pass over a PDF and takes the completion text. Closing
// the workbook packs every photo once more; it runs beside the PDF's save and rewrite.
void finish_ledger(const LedgerRequest& request, LedgerPdf* pdf, LedgerWorkbook* workbook, const fs::path& base,
                   const PagePlan& plan, const PhotoList& photos, Host& host, LedgerOutcome& outcome) {
  std::optional<std::string> summary;
  std::optional<fs::path> xlsx_path;
  std::future<void> workbook_saved;
  if (workbook) {
    xlsx_path = fs::path(base).concat(".xlsx");
    host.status("Excelを作成中...");
    workbook_saved = std::async(std::launch::async, [workbook] { workbook->save(); });
  }
  if (pdf) {
    const fs::path pdf_path = fs::path(base).concat(".pdf");
    host.status("PDFを作成中...");
    finish_save("PDF", pdf_path, host, [pdf] { pdf->save(); });
    outcome.pdf_path = pdf_path;
    summary = compress_pdf_metadata_only(native_text(pdf_path), [&](const std::string& s) { host.status(s); });
  }
  if (workbook) {
    finish_save("Excel", *xlsx_path, host, [&workbook_saved] { workbook_saved.get(); });
    outcome.xlsx_path = *xlsx_path;
  }
  outcome.text = completion_text(request, outcome.kousyu_mei, plan, photos.size(), summary, xlsx_path);
}

End create_run(const LedgerRequest& request, const PhotoList& photos, Host& host, LedgerOutcome& outcome,
               const PhotoRecord*& current_photo) {
  const EntrySnapshot& entries = request.entries;
  const FontFile font = find_ledger_font(request.preferred_font);
  const LedgerFont ledger_font(font);  // outlives the canvas that draws with it
  std::string name_part = entries.kouji_mei;
  if (!entries.kouji_mei.empty() && !outcome.kousyu_mei.empty()) name_part += "_" + outcome.kousyu_mei;
  const std::string title = request.labels.title_name + "(" + name_part + ")";
  // "{title}({name part})", the PDF's and the workbook's name without its extension.
  const fs::path base = request.project_folder / path_of_utf8(safe_file_name_part(request.labels.title_name) + "(" +
                                                              safe_file_name_part(name_part) + ")");
  const DocumentInfo info = document_info(title, entries, outcome.kousyu_mei, request.apptitle);
  std::optional<LedgerPdf> pdf;
  std::optional<LedgerWorkbook> workbook;
  if (request.pdf || !request.xlsx)
    pdf.emplace(fs::path(base).concat(".pdf"), info, ledger_font.cairo_face(), request.layout);
  if (request.xlsx) workbook.emplace(fs::path(base).concat(".xlsx"), info, request.layout);
  std::optional<PhotoPipeline> pipeline;
  pipeline.emplace(
      photos.size(), [&](size_t index) { return ledger_photo_request(request.labels, request.entries, request.photo_entries, photos[index]); }, font,
      request.memory_mb);
  DrawingSink drawing(pdf ? &*pdf : nullptr, workbook ? &*workbook : nullptr, request, *pipeline, outcome.photo_count,
                      host);
  PagePlan plan(request.layout);
  if (!walk_photos(photos, plan, drawing, host, current_photo)) {
    if (pdf) pdf->discard();
    if (workbook) workbook->discard();
    return End::stopped;
  }
  take_tallies(plan, outcome);
  // The workers and their workspaces are done with: the save and the rewrite pass start from
  // the program's own memory, not on top of the photos' peak.
  pipeline.reset();
  release_freed_memory();
  finish_ledger(request, pdf ? &*pdf : nullptr, workbook ? &*workbook : nullptr, base, plan, photos, host, outcome);
  return End::done;
}

}  // namespace

LedgerOutcome create_file_list(const LedgerRequest& request, Host& host) {
  if (request.kind == RunKind::create) return run_on_photos(request, host, create_run, PhotoPaths::made);
  return run_on_photos(request, host, count_run, PhotoPaths::left_empty);
}
