#pragma once
// The electronic delivery of a project's photos: every check over the ledger's photos, then,
// when no check found an error, DIR/PHOTO (PHOTO.XML, PHOTO05.DTD, PIC/P0000001.JPG ...) and the
// check report DIR/写真チェック結果.txt. The project folder is only read.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "delivery/delivery_checks.h"
#include "delivery/photo_fields.h"
#include "delivery/photo_readings.h"
#include "host/host.h"
#include "host/job_end.h"
#include "host/memory_budget.h"
#include "project/photo_entries.h"
#include "project/project_file.h"

struct DeliveryRequest {
  std::filesystem::path project;
  std::string work_type;              // a first-level folder; "" for all work types
  std::filesystem::path dir;          // where PHOTO and the report go
  bool check_only = false;            // run every check, write nothing
  DeliveryProjectData project_data;   // 工事箇所 and the project's 写真区分
  std::string kouki;                  // 工期, for the period check
  std::string outside_period = outside_period_warning;  // the project file's "工期外の撮影日"
  PhotoEntries photo_entries;         // the project file's "写真情報"
  // What earlier runs read of the photos, to be taken for those unchanged since; none reads
  // every photo.
  std::shared_ptr<PhotoReadings> readings;
  // Called once every photo is checked, before anything is copied; tests change photos here.
  std::function<void()> checks_done;
  // Called with the new PHOTO folder once it and the report are written, before they are
  // proved and swapped in; tests change the build here.
  std::function<void(const std::filesystem::path&)> built;
  // The memory the run may take; its readers and copiers are sized from it.
  unsigned memory_mb = default_memory_mb;
};

struct DeliveryReport {
  // stopped: the earlier delivery stays; nothing_to_do: no photo to deliver, nothing written.
  End end = End::failed;
  // What a run that was done or failed came to, in the delivery's own terms.
  enum class Kind {
    delivered,    // done: PHOTO and the report are in DIR (warnings allowed)
    checked,      // done: a check-only run found no error
    refused,      // failed: a check found an error; nothing was written
    overlapping,  // failed: DIR and the project folder overlap; nothing was touched
    other,        // any other end; a failure in reading or writing leaves the earlier delivery
  } kind = Kind::other;
  Findings findings;
  std::size_t photo_count = 0;
  std::size_t blackboard_count = 0;  // photos with blackboard information
  std::size_t drawing_count = 0;     // reference drawings delivered
  std::uint64_t delivery_bytes = 0;  // what the new PHOTO holds (the report aside)
  JobFailure failure;  // why the run failed or was refused before it began
};

// How a delivery ends, as the window and the command line tell it.
inline constexpr const char* delivered_text = "電子納品データを作成しました";
inline constexpr const char* refused_text = "エラーがあるため、電子納品データは作成していません。";

// Runs the checks and, unless the request is check-only or an error was found, writes the
// delivery. Status lines and progress go to the host; its stop request is read between photos.
DeliveryReport deliver_photos(const DeliveryRequest& request, Host& host);
