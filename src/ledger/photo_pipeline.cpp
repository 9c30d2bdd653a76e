#include "ledger/photo_pipeline.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "photo/photo_workspace.h"
#include "platform/core_count.h"

PhotoPipeline::PhotoPipeline(size_t count, RequestFor request_for, FontFile font, unsigned memory_mb)
    : PhotoPipeline(count, std::move(request_for), std::move(font),
                    plan_workers(memory_mb, create_run_share, core_count(), count)) {}

PhotoPipeline::PhotoPipeline(size_t count, RequestFor request_for, FontFile font, WorkerPlan plan)
    : boards_(plan.boards),
      photos_(
          count,
          [request_for = std::move(request_for), font = std::move(font), boards = &boards_]() -> ReadAhead<PreparedPhoto>::Read {
            // Each worker keeps its own face: FreeType faces are not shared between threads. A
            // font that cannot be loaded fails every photo of that worker. Its workspace keeps
            // its decoders, scalers and buffers from photo to photo.
            auto own_font = std::make_shared<std::optional<LedgerFont>>();
            auto workspace = std::make_shared<PhotoWorkspace>();
            std::exception_ptr font_failure;
            try {
              own_font->emplace(font);
            } catch (...) {
              font_failure = std::current_exception();
            }
            return [request_for, own_font, workspace, font_failure, boards](size_t index) {
              if (font_failure) std::rethrow_exception(font_failure);
              return prepare_photo(request_for(index), **own_font, *workspace, boards);
            };
          },
          plan.workers, plan.window) {}

PreparedPhoto PhotoPipeline::take(size_t index) { return photos_.take(index); }
