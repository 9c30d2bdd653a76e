#pragma once
// How the C library's allocator holds memory, set once at a program's start.

// Keeps the allocator to a few heaps shared by all threads, and big blocks out of them. glibc
// gives each thread that allocates at once a heap of its own (up to eight per core), and each
// keeps what its thread freed: with one worker per core that is tens of megabytes held for
// nothing. The workers keep their big buffers from photo to photo, so sharing heaps costs them
// no waiting. A block of 2 MB or more is mapped on its own and given back when freed
// (glibc would otherwise raise that bound as such blocks are freed and keep them in its heaps,
// so a run's peak would depend on the order its threads freed them). Elsewhere (Windows'
// process heap) there is nothing to set.
void share_allocator_heaps();

// Hands what the program has freed back to the system, as at the end of a stage whose workers
// are gone: glibc keeps freed memory in its heaps for the next allocation, so the next stage's
// peak would stand on top of the last one's. Nothing to do elsewhere.
void release_freed_memory();

// Lets every heap grow by 32 MiB of address space at a time (pages are only taken when
// touched), for a program that makes many small allocations on several threads at once (a walk
// of thousands of photos): glibc grows a thread's heap only by what each allocation needs, a
// system call and a lock of the address space every page or so, which the walk's threads then
// wait on. Nothing to do elsewhere.
void grow_heaps_in_large_steps();
