#pragma once
// What a photo's blackboard gives its 写真情報: every value the blackboard gives takes the place
// of the one the photo's folders give; what it leaves empty stays as the folders give it.
#include <string>
#include <vector>

#include "photo/blackboard.h"
#include "delivery/delivery_photo.h"

// 施工管理値: "{Name} 設計値{DesignedValue}{UnitName} 実測値{MeasuredValue}{UnitName}" per item,
// joined by "　"; "" for no items.
std::string management_value_text(const std::vector<MeasurementItem>& items);

// `photo` as its folders fill it, with the blackboard's values put over it.
DeliveryPhoto with_blackboard(DeliveryPhoto photo, const Blackboard& blackboard);
