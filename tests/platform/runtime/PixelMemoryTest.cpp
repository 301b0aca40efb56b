// Pixel buffers: huge-page sized ones come back from a bounded pool, zeroed when asked.
#include "platform/runtime/PixelMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using Platform::Runtime::PixelMemory;

namespace {

bool PixelMemoryPlenty() noexcept { return false; }
bool PixelMemoryShort() noexcept { return true; }

// The machine's memory stands as plenty unless a test says otherwise: a busy machine short of free
// memory would otherwise decide what the pool keeps.
class PixelMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousCheck_ = PixelMemory::ReplaceMemoryShortCheck(&PixelMemoryPlenty);
    PixelMemory::Trim();
  }
  void TearDown() override {
    PixelMemory::Trim();
    PixelMemory::ReplaceMemoryShortCheck(previousCheck_);
  }

 private:
  PixelMemory::MemoryShortCheck previousCheck_ = nullptr;
};

bool AllZero(const std::uint8_t* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

}  // namespace

TEST_F(PixelMemoryTest, AFreedFrameIsReusedAndZeroedWhenAsked) {
  constexpr std::size_t frame = 1920 * 1080 * 4;
  for (const std::size_t size : {std::size_t{100}, frame}) {
    SCOPED_TRACE(size);
    std::uint8_t* first = PixelMemory::Allocate(size, PixelMemory::Contents::Zeroed);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 64, 0u);
    EXPECT_TRUE(AllZero(first, size));
    std::memset(first, 0xAB, size);
    PixelMemory::Free(first, size);
    std::uint8_t* again = PixelMemory::Allocate(size, PixelMemory::Contents::Zeroed);
    EXPECT_TRUE(AllZero(again, size));
    if (size >= PixelMemory::LargeSize) {
      // The same pages, on a huge-page boundary.
      EXPECT_EQ(again, first);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(again) % PixelMemory::LargeSize, 0u);
    }
    PixelMemory::Free(again, size);
  }
  EXPECT_EQ(PixelMemory::Allocate(0, PixelMemory::Contents::Zeroed), nullptr);
  PixelMemory::Free(nullptr, 0);
}

TEST_F(PixelMemoryTest, ThePoolIsBoundedAndTrimEmptiesIt) {
  constexpr std::size_t size = PixelMemory::LargeSize * 3;
  std::vector<std::uint8_t*> buffers;
  for (std::size_t i = 0; i < PixelMemory::PoolBuffers + 4; ++i) {
    buffers.push_back(PixelMemory::Allocate(size, PixelMemory::Contents::Undefined));
    buffers.back()[size - 1] = 1;
  }
  for (auto* buffer : buffers) PixelMemory::Free(buffer, size);
  EXPECT_EQ(PixelMemory::PooledBytes(), PixelMemory::PoolBuffers * size);
  EXPECT_LE(PixelMemory::PooledBytes(), PixelMemory::PoolBytes);

  // Another size does not take a pooled buffer.
  std::uint8_t* other = PixelMemory::Allocate(size + PixelMemory::LargeSize, PixelMemory::Contents::Zeroed);
  EXPECT_TRUE(AllZero(other, size + PixelMemory::LargeSize));
  EXPECT_EQ(PixelMemory::PooledBytes(), PixelMemory::PoolBuffers * size);
  PixelMemory::Free(other, size + PixelMemory::LargeSize);

  PixelMemory::Trim();
  EXPECT_EQ(PixelMemory::PooledBytes(), 0u);
}

TEST_F(PixelMemoryTest, WhileMemoryIsShortAFreedBufferGoesBackToTheSystem) {
  constexpr std::size_t size = PixelMemory::LargeSize * 2;
  PixelMemory::ReplaceMemoryShortCheck(&PixelMemoryShort);
  PixelMemory::Free(PixelMemory::Allocate(size, PixelMemory::Contents::Undefined), size);
  EXPECT_EQ(PixelMemory::PooledBytes(), 0u);
  const auto before = PixelMemory::Counted();
  std::uint8_t* next = PixelMemory::Allocate(size, PixelMemory::Contents::Zeroed);
  EXPECT_EQ(PixelMemory::Counted().mappedBuffers - before.mappedBuffers, 1u) << "nothing was kept to reuse";

  PixelMemory::ReplaceMemoryShortCheck(&PixelMemoryPlenty);
  PixelMemory::Free(next, size);
  EXPECT_EQ(PixelMemory::PooledBytes(), size);
}

// The counts tell what a piece of work cost in fresh memory: a buffer new to the process counts
// with its rounded size and is not zeroed here (the kernel hands it out zeroed); one taken back
// from the pool counts nothing new, and its bytes count as zeroed only when asked for.
TEST_F(PixelMemoryTest, CountsTellNewBuffersFromReusedOnesAndWhatWasZeroed) {
  constexpr std::size_t size = PixelMemory::LargeSize * 2 + 100;
  constexpr std::size_t rounded = PixelMemory::LargeSize * 3;
  const auto start = PixelMemory::Counted();
  std::uint8_t* fresh = PixelMemory::Allocate(size, PixelMemory::Contents::Zeroed);
  auto now = PixelMemory::Counted();
  EXPECT_EQ(now.mappedBuffers - start.mappedBuffers, 1u);
  EXPECT_EQ(now.mappedBytes - start.mappedBytes, rounded);
  EXPECT_EQ(now.zeroedBytes, start.zeroedBytes);
  EXPECT_TRUE(AllZero(fresh, size));
  std::memset(fresh, 0x5A, size);
  PixelMemory::Free(fresh, size);

  struct Case {
    PixelMemory::Contents contents;
    std::size_t zeroed;
  };
  for (const Case& c : {Case{PixelMemory::Contents::Undefined, 0}, Case{PixelMemory::Contents::Zeroed, size}}) {
    SCOPED_TRACE(c.zeroed);
    const auto before = PixelMemory::Counted();
    std::uint8_t* again = PixelMemory::Allocate(size, c.contents);
    EXPECT_EQ(again, fresh);
    const auto after = PixelMemory::Counted();
    EXPECT_EQ(after.mappedBuffers, before.mappedBuffers);
    EXPECT_EQ(after.mappedBytes, before.mappedBytes);
    EXPECT_EQ(after.zeroedBytes - before.zeroedBytes, c.zeroed);
    if (c.contents == PixelMemory::Contents::Zeroed) {
      EXPECT_TRUE(AllZero(again, size));
    }
    PixelMemory::Free(again, size);
  }
}

// The system's reading counts the page cache as available: a machine with little free memory but
// a large cache is not short.
TEST(PixelMemoryAvailable, ReadsMemAvailableWhereverItStands) {
  const struct {
    const char* text;
    std::uint64_t bytes;
  } cases[] = {
      {"MemTotal:       24681424 kB\nMemFree:          201664 kB\nMemAvailable:   21097752 kB\nBuffers: 4 kB\n",
       std::uint64_t{21097752} << 10},
      {"MemAvailable: 1024 kB", std::uint64_t{1024} << 10},  // last line, no line end
      {"MemTotal: 8 kB\nMemFree: 1 kB\n", 0},                  // older kernels say nothing
      {"MemAvailable:\n", 0},
      {"XMemAvailable: 5 kB\n", 0},
      {"MemAvailable: 99999999999999999999999 kB\n", 0},       // beyond 64 bits
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(PixelMemory::AvailableBytes(c.text), c.bytes) << c.text;
}
