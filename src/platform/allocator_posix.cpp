#include "platform/allocator.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Heaps for all threads together: the main thread's and one the workers share.
constexpr int shared_heaps = 2;

}  // namespace

void share_allocator_heaps() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, shared_heaps);
#endif
}
