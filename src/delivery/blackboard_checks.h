#pragma once
// What a photo's blackboard adds to the inspector's checks.
#include "photo/blackboard.h"
#include "delivery/delivery_checks.h"
#include "delivery/delivery_photo.h"

// `from_folders` is the photo as its folders fill it, before the blackboard's values go over
// it. Warning when the blackboard's 工種 and the folders' 工種 are both given and differ: the
// photo is most likely filed under the wrong work type. Error when the blackboard's 写真区分
// is none of the nine values or their short forms.
void check_blackboard(const DeliveryPhoto& from_folders, const Blackboard& blackboard, Findings& out);

// Warning for a photo whose blackboard packet is damaged: it is delivered from its folders.
Finding damaged_blackboard_finding(const DeliveryPhoto& photo);
