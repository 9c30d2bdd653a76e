#pragma once
// How the C library's allocator holds memory, set once at a program's start.

// Keeps the allocator to a few heaps shared by all threads. glibc gives each thread that
// allocates at once a heap of its own (up to eight per core), and each keeps what its thread
// freed: with one worker per core that is tens of megabytes held for nothing. The workers
// keep their big buffers from photo to photo, so sharing heaps costs them no waiting. Elsewhere
// (Windows' process heap) there is nothing to set.
void share_allocator_heaps();
