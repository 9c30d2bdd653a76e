/*
 * Empty bodies let callers use these functions without a platform check.
 */
#include "platform/allocator.h"

void share_allocator_heaps() {}

void release_freed_memory() {}

void grow_heaps_in_large_steps() {}
