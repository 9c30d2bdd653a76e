#include "platform/allocator.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Heaps for all threads together: the main thread's and one the workers share.
constexpr int shared_heaps = 2;
// Blocks from this size on are mapped on their own.
constexpr int own_mapping_bytes = 2 << 20;
// What a heap grows by at a time.
constexpr int heap_growth_bytes = 32 << 20;

}  // namespace

void release_freed_memory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void share_allocator_heaps() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, shared_heaps);
  mallopt(M_MMAP_THRESHOLD, own_mapping_bytes);
#endif
}

void grow_heaps_in_large_steps() {
#if defined(__GLIBC__)
  mallopt(M_TOP_PAD, heap_growth_bytes);
#endif
}
