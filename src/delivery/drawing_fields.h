#pragma once
// How reference drawings enter a delivery: numbered in path order as PHOTO/DRA/D0000001.JPG
// (or .TIF), each copied once, and named in the 付加情報 of every photo they belong to.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "delivery/delivery_photo.h"
#include "tree/photo_record.h"
#include "tree/reference_drawings.h"

struct DeliveryDrawing {
  ReferenceDrawing source;
  DrawingReference reference;  // as the photos' 付加情報 name it
};

// The drawings that belong to at least one of the delivered photos, numbered in path order.
std::vector<DeliveryDrawing> delivered_drawings(const DrawingCollection& collection, const PhotoList& photos);

// The 付加情報 lists of a delivery's photos. Each list is made once and shared by every photo
// that names the same drawings: memory grows with the drawings, not with photos × drawings.
class PhotoDrawingLists {
 public:
  // `drawings` must outlive the lists' maker (the lists themselves stand alone).
  explicit PhotoDrawingLists(const std::vector<DeliveryDrawing>& drawings) : drawings_(drawings) {}
  // The 付加情報 of a photo whose folders below the project are `photo_folders`, in the
  // drawings' order.
  DrawingList of(const std::vector<std::string>& photo_folders);

 private:
  const std::vector<DeliveryDrawing>& drawings_;
  std::map<std::vector<std::size_t>, DrawingList> lists_;  // by the drawings' indices
};
