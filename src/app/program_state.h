#pragma once
// The variables of one program run. Owned by the main window; only the two run flags are
// written from both threads, so only they are atomic.
#include <atomic>
#include <string>

#include <nlohmann/json.hpp>

#include "app/settings_file.h"
#include "host/memory_budget.h"
#include "ledger/ledger_layout.h"
#include "project/labels.h"

struct ProgramState {
  std::string selected_parent_dir;  // the project folder as the chooser spelled it
  std::string current_init_dir;     // the chooser's next start folder
  std::string memory_file_name;     // the project file of selected_parent_dir
  std::string config_file_name;     // the settings file where settings_location.h puts it
  std::string kouji_mei;            // the project folder's own name
  std::string kousyu_mei;           // work type of the current or last job
  std::string kousyu;               // group key of the current or last group
  int title_page_count = 0;
  int page_count = 0;
  std::atomic<bool> is_running{false};
  std::atomic<bool> abort_requested{false};
  nlohmann::ordered_json app_state = default_app_state();
  std::string create_button_text = "工事写真台帳を作成";
  std::string apptitle;
  LabelSet labels;
  // The ledger's layout, as the project file names it or the ツール menu chose it.
  const LedgerLayout* layout = &default_ledger_layout();
  // The memory every job may take (PHOTO_LEDGER_MEMORY_MB, read at start-up).
  unsigned memory_mb = default_memory_mb;
};
