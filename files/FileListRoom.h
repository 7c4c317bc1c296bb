#pragma once
// Room for the file list's large arrays (rows, slots, a reader's results).
// Filling fresh memory makes the system supply its pages one fault at a
// time, which on some machines (virtual ones above all) costs more than the
// work on the rows; growing in large steps and asking for huge pages keeps
// those faults few. Room not yet used takes no memory.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/MemoryReserve.h"

// Asks for huge pages under a block that is large enough to hold some;
// nothing happens where the system offers none.
inline void AdviseHugePages(const void* data, size_t bytes) {
  constexpr size_t kHuge = size_t(2) << 20;
  if (!data || bytes < 2 * kHuge) return;
  const auto from = (reinterpret_cast<uintptr_t>(data) + kHuge - 1) & ~uintptr_t(kHuge - 1);
  const auto to = (reinterpret_cast<uintptr_t>(data) + bytes) & ~uintptr_t(kHuge - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

// Gives v room for `capacity` elements, advised as above before the
// elements move in.
template <class V>
void ReserveLarge(V& v, size_t capacity) {
  if (capacity <= v.capacity()) return;
  V bigger;
  bigger.reserve(capacity);
  AdviseHugePages(bigger.data(), capacity * sizeof(typename V::value_type));
  std::move(v.begin(), v.end(), std::back_inserter(bigger));
  v.swap(bigger);
}

// The capacity after `capacity` elements of `size` bytes: growing moves every
// element into fresh memory, which costs as much as filling it, so the steps
// are eightfold (the moves stay below a seventh of the elements, and the room
// beyond them is address space only until it is filled) while the block
// stays within kEightfoldBytes. Beyond, a step doubles: one block eight times
// the rows of a huge list is more than a system may grant, even as address
// space.
constexpr size_t kEightfoldBytes = size_t(1) << 30;
constexpr size_t GrownCapacity(size_t capacity, size_t size) {
  if (capacity < 64) return 64;
  return capacity <= kEightfoldBytes / 8 / size ? capacity * 8 : capacity * 2;
}

// Room for one more element through reserve(v, capacity); std::bad_alloc
// (v unchanged) when the system has none, or while the program's memory
// reserve is spent and cannot be taken back (the list does not grow into
// it). A step it cannot grant is halved until one element: a large step
// refused says nothing of smaller ones, and a list that just lost some rows
// holds exactly the rest. Every refusal here is handled, so none spends the
// reserve.
template <class V, class TReserve>
void MakeRoom(V& v, const TReserve& reserve) {
  if (v.size() < v.capacity()) return;
  if (!RestoreMemoryReserve()) throw std::bad_alloc();
  TExpectedRefusal expected;
  const size_t have = v.capacity();
  for (size_t step = GrownCapacity(have, sizeof(typename V::value_type)) - have;; step /= 2) {
    try {
      reserve(v, have + step);
      return;
    } catch (const std::bad_alloc&) {
      if (step <= 1) throw;
    }
  }
}
template <class V>
void MakeRoom(V& v) {
  MakeRoom(v, [](V& w, size_t capacity) { ReserveLarge(w, capacity); });
}

// An allocator for a reader's own arrays (its job list, its batches of
// results): blocks of a megabyte and more are mapped on their own, on huge
// pages where offered, and given back to the system as soon as they are
// freed. Through the heap they would raise its thresholds and stay with the
// process after the reader has ended.
template <class T>
struct TLargeBlockAllocator {
  using value_type = T;
  static constexpr size_t kOwnMapping = size_t(1) << 20;
  TLargeBlockAllocator() = default;
  template <class U>
  TLargeBlockAllocator(const TLargeBlockAllocator<U>&) {}
  T* allocate(size_t n) {
    const size_t bytes = n * sizeof(T);
    if (bytes < kOwnMapping) return std::allocator<T>().allocate(n);
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    AdviseHugePages(p, bytes);
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) {
    const size_t bytes = n * sizeof(T);
    if (bytes < kOwnMapping) {
      std::allocator<T>().deallocate(p, n);
      return;
    }
    ::munmap(p, bytes);
  }
  template <class U>
  bool operator==(const TLargeBlockAllocator<U>&) const { return true; }
};
template <class T>
using TLargeVector = std::vector<T, TLargeBlockAllocator<T>>;
using TLargeString = std::basic_string<char, std::char_traits<char>, TLargeBlockAllocator<char>>;
