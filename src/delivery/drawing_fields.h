#pragma once
// How reference drawings enter a delivery: numbered in path order as PHOTO/DRA/D0000001.JPG
// (or .TIF), each copied once, and named in the 付加情報 of every photo they belong to.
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

// The 付加情報 of a photo whose folders below the project are `photo_folders`, in the drawings'
// order.
std::vector<DrawingReference> drawings_of(const std::vector<DeliveryDrawing>& drawings,
                                          const std::vector<std::string>& photo_folders);
