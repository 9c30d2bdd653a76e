#pragma once
// Thumbnails for the photo view, made on worker threads: a photo's EXIF thumbnail when it has
// one of at least thumbnail_size pixels, else a DCT-scaled decode, so no photo is decoded whole.
#include <filesystem>
#include <string>

#include <QImage>
#include <QObject>
#include <QThreadPool>

inline constexpr int thumbnail_size = 160;

struct Thumbnail {
  QImage image;         // at most thumbnail_size on its longer side; null when it cannot be made
  bool from_exif = false;
  bool blackboard = false;  // the photo carries an electronic blackboard
};

// Makes one photo's thumbnail; never throws. Safe on any thread once init_blackboard_reading
// has run.
Thumbnail make_thumbnail(const std::filesystem::path& photo);

// Runs make_thumbnail on a pool of one worker per core and hands each result to the window's
// thread. Requests still queued are dropped by cancel(), so the photos in view go first.
class ThumbnailLoader : public QObject {
  Q_OBJECT

 public:
  explicit ThumbnailLoader(QObject* parent = nullptr);
  ~ThumbnailLoader() override;

  void request(int index, const std::filesystem::path& photo);
  // Drops the queued requests; a result of an earlier generation is never delivered.
  void cancel();
  void new_generation();
  // Whether a worker is still making a thumbnail (none queued once this is false).
  bool busy() const { return pool_.activeThreadCount() > 0; }

 signals:
  void ready(int index, const Thumbnail& thumbnail);

 private:
  QThreadPool pool_;
  int generation_ = 0;
};
