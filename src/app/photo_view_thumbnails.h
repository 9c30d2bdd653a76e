#pragma once
// Thumbnails for the photo view, made on worker threads by the photo's thumbnail operation
// (photo/thumbnail.h) and fitted to thumbnail_size for the list.
#include <deque>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>

#include <QImage>
#include <QObject>
#include <QThread>
#include <QThreadPool>

#include "app/latest_request.h"

inline constexpr int thumbnail_size = 160;

struct Thumbnail {
  QImage image;         // at most thumbnail_size on its longer side; null when it cannot be made
  bool from_exif = false;
  bool blackboard = false;  // the photo carries an electronic blackboard
  int turn = 0;             // the 台帳の回転 it is turned by, degrees clockwise
};

// Makes one photo's thumbnail, upright and turned by its entry's 台帳の回転 `turn`; never throws.
// Safe on any thread once init_blackboard_reading has run.
Thumbnail make_thumbnail(const std::filesystem::path& photo, int turn = 0);

// Runs make_thumbnail on the view's workers (all but those kept for the page and the
// blackboard) and hands each result to the window's thread.
// The workers take the requests in the order asked; cancel() drops those not yet taken, so the
// photos in view go first, and a photo asked for again while queued or in hand is not made twice.
class ThumbnailLoader : public QObject {
  Q_OBJECT

 public:
  // `pool` outlives the loader; the loader takes at most `workers` of its threads.
  ThumbnailLoader(QThreadPool& pool, int workers, QObject* parent = nullptr);
  ~ThumbnailLoader() override;

  // `turn` is the entry's 台帳の回転 the thumbnail is to be turned by.
  void request(int index, const std::filesystem::path& photo, int turn = 0);
  // Drops the requests not yet taken.
  void cancel();
  // Drops them too, and a result of an earlier generation is never delivered.
  void new_generation();
  // Whether a thumbnail asked for is still to be made or taken in by the window.
  bool busy() const;

 signals:
  void ready(int index, const Thumbnail& thumbnail);

 private:
  struct Request {
    int index;
    std::filesystem::path photo;
    int turn;
    int generation;  // the ticket of the generation it was asked in
  };
  void work();

  QThreadPool& pool_;
  const int max_workers_;
  mutable std::mutex mutex_;
  std::deque<Request> queue_;  // guarded by mutex_
  std::set<int> in_hand_;      // queued, being made, or made and not yet taken; guarded by mutex_
  int workers_ = 0;            // guarded by mutex_
  LatestRequest latest_;       // one ticket per generation
  int generation_ = latest_.next();  // guarded by mutex_
};
