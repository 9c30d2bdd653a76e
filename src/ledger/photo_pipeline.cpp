#include "ledger/photo_pipeline.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace {

struct Result {
  std::optional<PreparedPhoto> photo;
  std::exception_ptr failure;
};

}  // namespace

struct PhotoPipeline::Impl {
  size_t count;
  RequestFor request_for;
  FontFile font;
  size_t window;  // photos prepared ahead of the one the drawing waits for

  std::mutex mutex;
  std::condition_variable changed;
  size_t next_to_start = 0;
  size_t next_to_take = 0;
  bool stopping = false;
  std::map<size_t, Result> ready;
  std::vector<std::thread> workers;

  Impl(size_t c, RequestFor r, FontFile f, size_t w)
      : count(c), request_for(std::move(r)), font(std::move(f)), window(w) {}

  void work() {
    // Each worker keeps its own face: FreeType faces are not shared between threads.
    std::optional<LedgerFont> own_font;
    std::exception_ptr font_failure;
    try {
      own_font.emplace(font);
    } catch (...) {
      font_failure = std::current_exception();
    }
    for (;;) {
      size_t index;
      {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] {
          return stopping || next_to_start >= count || next_to_start < next_to_take + window;
        });
        if (stopping || next_to_start >= count) return;
        index = next_to_start++;
      }
      Result result;
      try {
        if (font_failure) std::rethrow_exception(font_failure);
        result.photo = prepare_photo(request_for(index), *own_font);
      } catch (...) {
        result.failure = std::current_exception();
      }
      {
        std::lock_guard lock(mutex);
        ready.emplace(index, std::move(result));
      }
      changed.notify_all();
    }
  }
};

PhotoPipeline::PhotoPipeline(size_t count, RequestFor request_for, FontFile font, unsigned workers) {
  if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
  workers = static_cast<unsigned>(std::min<size_t>(workers, std::max<size_t>(1, count)));
  impl_ = std::make_unique<Impl>(count, std::move(request_for), std::move(font), 2 * size_t{workers});
  for (unsigned i = 0; i < workers; ++i) impl_->workers.emplace_back([this] { impl_->work(); });
}

PhotoPipeline::~PhotoPipeline() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->changed.notify_all();
  for (auto& t : impl_->workers) t.join();
}

PreparedPhoto PhotoPipeline::take(size_t index) {
  Result result;
  {
    std::unique_lock lock(impl_->mutex);
    impl_->next_to_take = index;
    impl_->changed.notify_all();
    impl_->changed.wait(lock, [&] { return impl_->ready.count(index) > 0; });
    auto it = impl_->ready.find(index);
    result = std::move(it->second);
    impl_->ready.erase(it);
    impl_->next_to_take = index + 1;
  }
  impl_->changed.notify_all();
  if (result.failure) std::rethrow_exception(result.failure);
  return std::move(*result.photo);
}
