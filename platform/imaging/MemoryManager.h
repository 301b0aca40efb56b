#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace Platform::Imaging {

enum class AppMemoryUsageLevel { Low, Medium, High, OverLimit };

// "Low", "Medium", "High", "OverLimit".
std::string_view ToString(AppMemoryUsageLevel level) noexcept;

// The process's memory use against what it may use, for diagnostics.
//
// Usage: the process's private resident memory in bytes (resident pages less the file-backed and
// shared ones, from /proc/self/statm), the nearest thing to the private working set.
// Limit: the smallest of the machine's RAM (MemTotal) and every cgroup memory limit over the
// process's cgroup and its ancestors (v2 memory.max, v1 memory.limit_in_bytes).
// Level: Low below 50 % of the limit, Medium below 80 %, High up to the limit, OverLimit above.
class MemoryManager {
 public:
  static std::uint64_t AppMemoryUsage();
  static std::uint64_t AppMemoryUsageLimit();
  static Imaging::AppMemoryUsageLevel AppMemoryUsageLevel();

  // The same figures read under another root folder (its proc/ and sys/); "/" is the real system.
  explicit MemoryManager(std::filesystem::path root);
  std::uint64_t Usage() const;
  std::uint64_t Limit() const;
  Imaging::AppMemoryUsageLevel Level() const { return LevelOf(Usage(), Limit()); }

  static Imaging::AppMemoryUsageLevel LevelOf(std::uint64_t usage, std::uint64_t limit) noexcept;

 private:
  std::uint64_t RamSize() const;
  std::uint64_t CgroupLimit() const;

  std::filesystem::path root_;
};

}  // namespace Platform::Imaging
