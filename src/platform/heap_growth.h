#pragma once
// How the C library's heap grows, for a program that makes many small allocations on several
// threads at once (a walk of thousands of photos).

// Lets every heap grow by 32 MiB of address space at a time (pages are only taken when
// touched). glibc grows a thread's heap only by what each allocation needs, a system call and a
// lock of the address space every page or so, which the walk's threads then wait on; elsewhere
// nothing changes.
void grow_heaps_in_large_steps();
