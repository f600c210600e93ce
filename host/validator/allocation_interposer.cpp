// SPDX-License-Identifier: GPL-3.0-or-later
// The allocator and the mutex lock of the whole process, replaced by
// versions that count into allocation_watch and then do the real work in
// the C library. zeft-host exports them, so every plug-in binds to them;
// operator new and delete reach them too, through malloc and free. Linked
// only into zeft-host, and only in builds without a sanitizer.
#include <malloc.h>
#include <pthread.h>

#include <cerrno>
#include <cstddef>

#include "host/validator/allocation_watch.h"

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void __libc_free(void* pointer);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
// The C library's own lock, by the name it keeps beside the public one.
int RealMutexLock(pthread_mutex_t* mutex);
__asm__(".symver RealMutexLock, __pthread_mutex_lock@GLIBC_2.2.5");
}

namespace {

using host::validator::NoteAllocation;
using host::validator::NoteFree;

void* Counted(void* pointer) noexcept {
  if (pointer != nullptr) NoteAllocation(malloc_usable_size(pointer));
  return pointer;
}

bool IsPowerOfTwo(std::size_t value) { return value != 0 && (value & (value - 1)) == 0; }

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void* malloc(std::size_t size) {
  return Counted(__libc_malloc(size));
}

__attribute__((visibility("default"))) void* calloc(std::size_t count, std::size_t size) {
  return Counted(__libc_calloc(count, size));
}

__attribute__((visibility("default"))) void* realloc(void* pointer, std::size_t size) {
  const std::size_t before = pointer != nullptr ? malloc_usable_size(pointer) : 0;
  void* moved = __libc_realloc(pointer, size);
  // A failed realloc keeps the old block; realloc(p, 0) frees it.
  if (moved == nullptr && size != 0) return nullptr;
  if (pointer != nullptr) NoteFree(before);
  return Counted(moved);
}

__attribute__((visibility("default"))) void free(void* pointer) {
  if (pointer == nullptr) return;
  NoteFree(malloc_usable_size(pointer));
  __libc_free(pointer);
}

__attribute__((visibility("default"))) void* memalign(std::size_t alignment, std::size_t size) {
  return Counted(__libc_memalign(alignment, size));
}

__attribute__((visibility("default"))) void* aligned_alloc(std::size_t alignment,
                                                           std::size_t size) {
  return Counted(__libc_memalign(alignment, size));
}

__attribute__((visibility("default"))) int posix_memalign(void** result, std::size_t alignment,
                                                          std::size_t size) {
  if (!IsPowerOfTwo(alignment) || alignment % sizeof(void*) != 0) return EINVAL;
  void* pointer = Counted(__libc_memalign(alignment, size));
  if (pointer == nullptr) return ENOMEM;
  *result = pointer;
  return 0;
}

__attribute__((visibility("default"))) void* valloc(std::size_t size) {
  return Counted(__libc_valloc(size));
}

__attribute__((visibility("default"))) void* pvalloc(std::size_t size) {
  return Counted(__libc_pvalloc(size));
}

// The one lock entry that stands for all: a plug-in that waits on the
// audio thread nearly always does it through a mutex.
__attribute__((visibility("default"))) int pthread_mutex_lock(pthread_mutex_t* mutex) {
  host::validator::NoteLock();
  return RealMutexLock(mutex);
}

}  // extern "C"
