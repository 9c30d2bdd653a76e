#include "platform/allocator.h"

void share_allocator_heaps() {}
