#pragma once
// What a photo's blackboard gives its 写真情報: every value the blackboard gives takes the place
// of the one the photo's folders give; what it leaves empty stays as the folders give it.
#include <string>
#include <vector>

#include "photo/blackboard.h"
#include "delivery/delivery_photo.h"

// `photo` as its folders fill it, with the blackboard's values put over it.
DeliveryPhoto with_blackboard(DeliveryPhoto photo, const Blackboard& blackboard);
