/*
 * Tests memory figures against a made-up system root, so the results do not depend on the machine.
 * FakeSystem writes the proc and cgroup files a case needs and hands out a MemoryManager that
 * reads below that root. The usage levels are checked as plain arithmetic, and the last test asks
 * about the running process itself.
 */
#include "platform/imaging/MemoryManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "tests/support/TempDirectory.h"

using namespace Platform::Imaging;
namespace fs = std::filesystem;

namespace {
constexpr std::uint64_t MiB = 1024 * 1024;

// A stand-in system root with the files the manager reads.
class FakeSystem {
 public:
  // Creates missing directories and returns the object so that calls can be chained. The temporary
  // stream closes at the end of its statement, so the content is on disk on return. The path must
  // be relative: an absolute one would replace the root when joined.
  FakeSystem& File(const fs::path& relative, const std::string& content) {
    fs::create_directories((root_.Path() / relative).parent_path());
    std::ofstream(root_.Path() / relative) << content;
    return *this;
  }
  MemoryManager Manager() const { return MemoryManager(root_.Path()); }

 private:
  Lumiva::Testing::TempDirectory root_;
};
}  // namespace

TEST(MemoryManagerTest, UsageIsPrivateResidentMemory) {
  FakeSystem system;
  // The figures are in pages: 3000 resident less 1000 shared leaves the 2000 expected.
  system.File("proc/self/statm", "9000 3000 1000 10 0 2000 0\n");
  // Taken from the system because page sizes differ between machines.
  const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  EXPECT_EQ(system.Manager().Usage(), 2000 * page);
  EXPECT_EQ(FakeSystem().Manager().Usage(), 0u);  // unreadable: nothing known
}

TEST(MemoryManagerTest, TheLimitIsTheTightestOfRamAndEveryCgroupAbove) {
  const std::string ram = "MemTotal:       8388608 kB\nMemFree:  1 kB\n";  // 8 GiB
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::uint64_t limit;
  };
  // The lowest figure wins. A group set to max adds no limit, yet its parent's 536870912 bytes, or
  // 512 MiB, still bind. The huge version 1 number stands for unlimited, and a group limit above
  // the RAM falls back to 8192 MiB.
  const Case cases[] = {
      {"no cgroup", {}, 8192 * MiB},
      {"v2, own limit",
       {{"proc/self/cgroup", "0::/app/session\n"}, {"sys/fs/cgroup/app/session/memory.max", "1073741824\n"}},
       1024 * MiB},
      {"v2, a parent binds tighter",
       {{"proc/self/cgroup", "0::/app/session\n"},
        {"sys/fs/cgroup/app/session/memory.max", "max\n"},
        {"sys/fs/cgroup/app/memory.max", "536870912\n"}},
       512 * MiB},
      {"v2 in its own namespace",
       {{"proc/self/cgroup", "0::/\n"}, {"sys/fs/cgroup/memory.max", "268435456\n"}},
       256 * MiB},
      {"v2 above the machine's RAM", {{"proc/self/cgroup", "0::/big\n"}, {"sys/fs/cgroup/big/memory.max", "99999999999999\n"}},
       8192 * MiB},
      {"v1 among other controllers",
       {{"proc/self/cgroup", "5:cpu,cpuacct:/\n4:memory:/box/one\n0::/\n"},
        {"sys/fs/cgroup/memory/box/one/memory.limit_in_bytes", "9223372036854771712\n"},
        {"sys/fs/cgroup/memory/box/memory.limit_in_bytes", "2147483648\n"}},
       2048 * MiB},
      {"v1 unlimited", {{"proc/self/cgroup", "4:memory:/\n"}, {"sys/fs/cgroup/memory/memory.limit_in_bytes", "9223372036854771712\n"}},
       8192 * MiB},
  };
  for (const Case& c : cases) {
    // A new root for each case, so cgroup files of one case cannot limit the next.
    FakeSystem system;
    system.File("proc/meminfo", ram);
    for (const auto& [path, content] : c.files) system.File(path, content);
    EXPECT_EQ(system.Manager().Limit(), c.limit) << c.name;
  }
}

TEST(MemoryManagerTest, LevelsAreShareOfTheLimit) {
  // Both sides of each border are tested: a level begins exactly at 50 and 80 percent, and the
  // full limit is still High. The pair of largest 64-bit values would overflow if usage were
  // simply multiplied by 100.
  const std::tuple<std::uint64_t, std::uint64_t, AppMemoryUsageLevel, const char*> cases[] = {
      {0, 1000, AppMemoryUsageLevel::Low, "Low"},          {499, 1000, AppMemoryUsageLevel::Low, "Low"},
      {500, 1000, AppMemoryUsageLevel::Medium, "Medium"},  {799, 1000, AppMemoryUsageLevel::Medium, "Medium"},
      {800, 1000, AppMemoryUsageLevel::High, "High"},      {1000, 1000, AppMemoryUsageLevel::High, "High"},
      {1001, 1000, AppMemoryUsageLevel::OverLimit, "OverLimit"},
      {~std::uint64_t{0}, ~std::uint64_t{0}, AppMemoryUsageLevel::High, "High"},
  };
  for (auto [usage, limit, level, name] : cases) {
    EXPECT_EQ(MemoryManager::LevelOf(usage, limit), level) << usage << " of " << limit;
    EXPECT_EQ(ToString(level), name);
  }
}

TEST(MemoryManagerTest, TheRealProcessHasPlausibleFigures) {
  std::vector<std::uint8_t> held(16 * MiB, 1);  // touched, so resident
  const std::uint64_t usage = MemoryManager::AppMemoryUsage();
  EXPECT_GE(usage, 16 * MiB);
  EXPECT_LT(usage, MemoryManager::AppMemoryUsageLimit());
  EXPECT_NE(ToString(MemoryManager::AppMemoryUsageLevel()), "");
  // Reading the vector here keeps it in use until after the measurement.
  EXPECT_EQ(held.back(), 1);
}
