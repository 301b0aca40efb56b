#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Platform::Runtime {

// Memory for pixel buffers. A full frame spans thousands of 4 KiB pages and touching each for the
// first time costs a page fault and a zero-fill in the kernel, far more than drawing into it;
// large buffers therefore sit on 2 MiB boundaries with the huge-page hint, and a freed one waits in
// a small pool for the next buffer of its size instead of being faulted in again. The pool is
// bounded, emptied by Trim (an engine that is disposed calls it) and not filled while the machine
// is short of memory. Its buffers are resident: the process's memory figures count them, and
// PooledBytes tells how much of them it is. Any thread.
class PixelMemory {
 public:
  // Buffers from this size up get huge pages and the pool.
  static constexpr std::size_t LargeSize = std::size_t{2} << 20;
  static constexpr std::size_t PoolBytes = std::size_t{384} << 20;
  static constexpr std::size_t PoolBuffers = 12;

  // Undefined when every byte is written before it is read (a copy, a decode, a kernel's whole
  // output); Zeroed otherwise. Fails with std::bad_alloc; 0 bytes gives null.
  enum class Contents { Zeroed, Undefined };
  static std::uint8_t* Allocate(std::size_t bytes, Contents contents);
  // `bytes` as given to Allocate.
  static void Free(std::uint8_t* memory, std::size_t bytes) noexcept;

  static std::size_t PooledBytes() noexcept;
  static void Trim() noexcept;

  // Asked before a freed buffer is pooled: true while the machine is short of memory. Replaceable
  // so that what the pool does can be shown apart from the state of the machine it runs on; null
  // puts the system's reading back. Gives the one it replaces.
  using MemoryShortCheck = bool (*)() noexcept;
  static MemoryShortCheck ReplaceMemoryShortCheck(MemoryShortCheck check) noexcept;
  // What the system's reading goes by: the bytes the kernel can hand out without swapping, page
  // cache included, from the text of /proc/meminfo; 0 when the text does not say.
  static std::uint64_t AvailableBytes(std::string_view meminfo) noexcept;

  // Since the process started: large buffers the system handed out new (each of their pages is
  // faulted in and zeroed by the kernel on first touch), their bytes, and the bytes this code
  // zeroed itself. What a frame costs in fresh memory is the difference across it.
  struct Counts {
    std::size_t mappedBuffers = 0;
    std::size_t mappedBytes = 0;
    std::size_t zeroedBytes = 0;
  };
  static Counts Counted() noexcept;
};

}  // namespace Platform::Runtime
