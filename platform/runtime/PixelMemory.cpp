/*
 * Hands out pixel buffers, from the C heap when small and from huge-page-aligned mappings when
 * large. Freed large buffers go into a bounded pool guarded by a mutex, and a later request of the
 * same rounded size takes one back without a new mapping. When memory is short, a freed buffer is
 * unmapped at once. The size given to Free must lead to the same choice and the same rounded size
 * as the one given to Allocate, because no size is stored with the buffer.
 */
#include "platform/runtime/PixelMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace Platform::Runtime {
namespace {

constexpr std::size_t HugePage = PixelMemory::LargeSize;
// Below this much free memory a freed buffer goes back to the system at once.
constexpr std::size_t LowMemory = std::size_t{512} << 20;

// Rounds up to whole huge pages: one byte more than a page gives two pages. Near the top of the
// range the sum wraps, which Allocate detects.
std::size_t Rounded(std::size_t bytes) { return (bytes + HugePage - 1) / HugePage * HugePage; }

// Freed large buffers, oldest at the front. `bytes` is the sum of the entries' sizes, so both
// change together under the lock.
struct Pool {
  struct Entry {
    std::uint8_t* memory;
    std::size_t size;  // rounded
  };
  std::mutex lock;
  std::vector<Entry> entries;
  std::size_t bytes = 0;
};

// Running totals that only grow: unmapping does not lower them. They order no other data, so
// relaxed access is enough.
std::atomic<std::size_t> mappedBuffers{0};
std::atomic<std::size_t> mappedBytes{0};
std::atomic<std::size_t> zeroedBytes{0};

void Zero(std::uint8_t* memory, std::size_t bytes) {
  std::memset(memory, 0, bytes);
  zeroedBytes.fetch_add(bytes, std::memory_order_relaxed);
}

Pool& ThePool() {
  static Pool* pool = new Pool();  // outlives every static bitmap freed at exit
  return *pool;
}

// Fresh anonymous memory, huge-page aligned: the kernel hands it out zeroed.
std::uint8_t* Map(std::size_t size) {
  // One huge page more than needed is mapped, so that an aligned start must lie inside; the
  // surplus on both sides is given back. If the mapping starts a quarter page past a boundary,
  // three quarters are cut off in front and one quarter behind.
  void* raw = ::mmap(nullptr, size + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + HugePage - 1) / HugePage * HugePage;
  if (aligned > start) ::munmap(raw, aligned - start);
  const std::uintptr_t end = start + size + HugePage;
  if (end > aligned + size) ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
  auto* memory = reinterpret_cast<std::uint8_t*>(aligned);
  ::madvise(memory, size, MADV_HUGEPAGE);  // a hint the kernel may decline
  mappedBuffers.fetch_add(1, std::memory_order_relaxed);
  mappedBytes.fetch_add(size, std::memory_order_relaxed);
  return memory;
}

bool MemoryIsShort() noexcept {
  // Free memory alone would leave out the page cache, which on a machine that has been busy a while
  // holds most of the memory and is given up at once: the pool would never keep a buffer.
  if (const int file = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC); file >= 0) {
    char text[4096];
    // One read is enough, because the line looked for stands near the top of the file.
    const ssize_t length = ::read(file, text, sizeof text);
    ::close(file);
    if (length > 0) {
      if (const auto available = PixelMemory::AvailableBytes({text, static_cast<std::size_t>(length)}); available > 0)
        return available < LowMemory;
    }
  }
  // Fallback when the file cannot be read or has no usable figure. If this fails as well, memory
  // counts as not short and pooling goes on.
  struct sysinfo info {};
  if (::sysinfo(&info) != 0) return false;
  const unsigned long long unit = info.mem_unit ? info.mem_unit : 1;
  return (static_cast<unsigned long long>(info.freeram) + info.bufferram) * unit < LowMemory;
}

std::atomic<PixelMemory::MemoryShortCheck> memoryShortCheck{&MemoryIsShort};

}  // namespace

// Finds the entry only at the start of a line and turns its kilobytes into bytes: "MemAvailable:
// 2048 kB" gives 2097152. A missing entry or one without digits gives 0, which the caller takes as
// unknown.
std::uint64_t PixelMemory::AvailableBytes(std::string_view meminfo) noexcept {
  constexpr std::string_view Name = "MemAvailable:";
  std::size_t at = 0;
  while (at < meminfo.size() && !meminfo.substr(at).starts_with(Name)) {
    const std::size_t end = meminfo.find('\n', at);
    if (end == std::string_view::npos) return 0;
    at = end + 1;
  }
  if (at >= meminfo.size()) return 0;
  at += Name.size();
  while (at < meminfo.size() && meminfo[at] == ' ') ++at;
  std::uint64_t kilobytes = 0;
  bool digits = false;
  for (; at < meminfo.size() && meminfo[at] >= '0' && meminfo[at] <= '9'; ++at) {
    if (kilobytes > (UINT64_MAX >> 10) / 10) return 0;
    kilobytes = kilobytes * 10 + static_cast<std::uint64_t>(meminfo[at] - '0');
    digits = true;
  }
  return digits ? kilobytes << 10 : 0;
}

PixelMemory::MemoryShortCheck PixelMemory::ReplaceMemoryShortCheck(MemoryShortCheck check) noexcept {
  // Null puts the built-in check back, so the stored pointer is never null and Free can call it
  // untested. The former check is returned for the caller to restore later.
  return memoryShortCheck.exchange(check ? check : &MemoryIsShort);
}

std::uint8_t* PixelMemory::Allocate(std::size_t bytes, Contents contents) {
  // No bytes means no buffer; Free accepts the null in turn.
  if (bytes == 0) return nullptr;
  if (bytes < LargeSize) {
    // 64-byte row starts keep vector loads aligned; aligned_alloc wants a multiple of 64.
    auto* memory = static_cast<std::uint8_t*>(std::aligned_alloc(64, (bytes + 63) / 64 * 64));
    if (!memory) throw std::bad_alloc();
    if (contents == Contents::Zeroed) Zero(memory, bytes);
    return memory;
  }
  const std::size_t size = Rounded(bytes);
  // A rounded size below the request means that the addition wrapped around.
  if (size < bytes) throw std::bad_alloc();
  {
    Pool& pool = ThePool();
    std::lock_guard guard(pool.lock);
    // Searches from the newest entry and takes only an exact match of the rounded size, because
    // Free works out the size again from the caller's byte count.
    for (auto it = pool.entries.rbegin(); it != pool.entries.rend(); ++it) {
      if (it->size != size) continue;
      std::uint8_t* memory = it->memory;
      pool.bytes -= size;
      // A reverse iterator's base lies one element further on, so stepping once before taking it
      // names the entry just found.
      pool.entries.erase(std::next(it).base());
      // A pooled buffer still holds its former pixels. Only the requested bytes are cleared, not
      // the rounded rest.
      if (contents == Contents::Zeroed) Zero(memory, bytes);
      return memory;
    }
  }
  // Fresh pages are already zero, so `contents` needs no work here and the zeroed total does not
  // grow.
  return Map(size);
}

void PixelMemory::Free(std::uint8_t* memory, std::size_t bytes) noexcept {
  if (!memory) return;
  if (bytes < LargeSize) {
    std::free(memory);
    return;
  }
  const std::size_t size = Rounded(bytes);
  // A buffer larger than the whole pool limit is not kept. The memory check runs before the lock
  // is taken, so that its file read does not hold up other threads.
  if (size <= PoolBytes && !memoryShortCheck.load()()) {
    Pool& pool = ThePool();
    std::lock_guard guard(pool.lock);
    // The oldest go first to make room.
    while (!pool.entries.empty() && (pool.entries.size() >= PoolBuffers || pool.bytes + size > PoolBytes)) {
      ::munmap(pool.entries.front().memory, pool.entries.front().size);
      pool.bytes -= pool.entries.front().size;
      pool.entries.erase(pool.entries.begin());
    }
    try {
      // Growing the vector may throw, and this function is noexcept: the failure is caught and the
      // buffer unmapped below. The byte count rises only after the entry is in.
      pool.entries.push_back({memory, size});
      pool.bytes += size;
      return;
    } catch (const std::bad_alloc&) {
    }
  }
  ::munmap(memory, size);
}

std::size_t PixelMemory::PooledBytes() noexcept {
  Pool& pool = ThePool();
  std::lock_guard guard(pool.lock);
  return pool.bytes;
}

PixelMemory::Counts PixelMemory::Counted() noexcept {
  // Three separate loads, so the figures may not belong to one moment while other threads
  // allocate.
  return {mappedBuffers.load(std::memory_order_relaxed), mappedBytes.load(std::memory_order_relaxed),
          zeroedBytes.load(std::memory_order_relaxed)};
}

void PixelMemory::Trim() noexcept {
  Pool& pool = ThePool();
  std::vector<Pool::Entry> entries;
  {
    std::lock_guard guard(pool.lock);
    // The entries are swapped out under the lock and unmapped after it is released, so other
    // threads do not wait for the system calls.
    entries.swap(pool.entries);
    pool.bytes = 0;
  }
  for (const auto& entry : entries) ::munmap(entry.memory, entry.size);
}

}  // namespace Platform::Runtime
