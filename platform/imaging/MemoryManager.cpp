#include "platform/imaging/MemoryManager.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace Platform::Imaging {

namespace {
constexpr std::uint64_t Unlimited = std::numeric_limits<std::uint64_t>::max();
// cgroup v1 writes "no limit" as the largest page-aligned signed 64-bit number.
constexpr std::uint64_t NoV1Limit = std::uint64_t{1} << 62;

std::uint64_t PageSize() { return static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)); }

// The limit in one cgroup file: a number of bytes, or "max" (none). Missing or unreadable: none.
std::uint64_t ReadLimitFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string text;
  if (!(in >> text) || text == "max") return Unlimited;
  try {
    std::uint64_t value = std::stoull(text);
    return value >= NoV1Limit ? Unlimited : value;
  } catch (const std::exception&) {
    return Unlimited;
  }
}

// The smallest limit from the cgroup's folder up to the hierarchy's root: a parent's limit binds
// its children too. A path that this mount does not show (another cgroup namespace) is skipped
// part by part until a folder that exists, so the root of the mount still counts.
std::uint64_t SmallestLimitUpwards(const std::filesystem::path& mount, std::string_view cgroup,
                                   std::string_view fileName) {
  std::error_code error;
  if (!std::filesystem::is_directory(mount, error)) return Unlimited;
  std::filesystem::path relative = std::filesystem::path(cgroup).relative_path();
  std::uint64_t smallest = Unlimited;
  for (;;) {
    smallest = std::min(smallest, ReadLimitFile(mount / relative / fileName));
    if (relative.empty()) return smallest;
    relative = relative.parent_path();
  }
}
}  // namespace

std::string_view ToString(AppMemoryUsageLevel level) noexcept {
  switch (level) {
    case AppMemoryUsageLevel::Low: return "Low";
    case AppMemoryUsageLevel::Medium: return "Medium";
    case AppMemoryUsageLevel::High: return "High";
    case AppMemoryUsageLevel::OverLimit: return "OverLimit";
  }
  return "Low";
}

MemoryManager::MemoryManager(std::filesystem::path root) : root_(std::move(root)) {}

std::uint64_t MemoryManager::AppMemoryUsage() { return MemoryManager("/").Usage(); }
std::uint64_t MemoryManager::AppMemoryUsageLimit() { return MemoryManager("/").Limit(); }
AppMemoryUsageLevel MemoryManager::AppMemoryUsageLevel() { return MemoryManager("/").Level(); }

std::uint64_t MemoryManager::Usage() const {
  std::ifstream statm(root_ / "proc/self/statm");
  std::uint64_t size = 0, resident = 0, shared = 0;
  if (!(statm >> size >> resident >> shared)) return 0;
  return (resident > shared ? resident - shared : 0) * PageSize();
}

std::uint64_t MemoryManager::Limit() const { return std::min(RamSize(), CgroupLimit()); }

std::uint64_t MemoryManager::RamSize() const {
  std::ifstream meminfo(root_ / "proc/meminfo");
  std::string line;
  while (std::getline(meminfo, line)) {
    std::istringstream fields(line);
    std::string name, unit;
    std::uint64_t kilobytes = 0;
    if (fields >> name >> kilobytes >> unit && name == "MemTotal:") return kilobytes * 1024;
  }
  return static_cast<std::uint64_t>(::sysconf(_SC_PHYS_PAGES)) * PageSize();
}

std::uint64_t MemoryManager::CgroupLimit() const {
  const std::filesystem::path cgroups = root_ / "sys/fs/cgroup";
  std::ifstream membership(root_ / "proc/self/cgroup");
  std::string line;
  std::uint64_t smallest = Unlimited;
  // Lines are "id:controllers:path"; v2 has id 0 and no controllers, v1 lists "memory" among them.
  while (std::getline(membership, line)) {
    std::size_t first = line.find(':');
    std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    std::string_view controllers = std::string_view(line).substr(first + 1, second - first - 1);
    std::string_view path = std::string_view(line).substr(second + 1);
    if (line.starts_with("0::")) {
      smallest = std::min(smallest, SmallestLimitUpwards(cgroups, path, "memory.max"));
      smallest = std::min(smallest, SmallestLimitUpwards(cgroups / "unified", path, "memory.max"));
      continue;
    }
    std::istringstream names{std::string(controllers)};
    for (std::string name; std::getline(names, name, ',');)
      if (name == "memory")
        smallest = std::min(smallest, SmallestLimitUpwards(cgroups / "memory", path, "memory.limit_in_bytes"));
  }
  return smallest;
}

AppMemoryUsageLevel MemoryManager::LevelOf(std::uint64_t usage, std::uint64_t limit) noexcept {
  if (usage > limit) return AppMemoryUsageLevel::OverLimit;
  // Compared as fractions of the limit without overflow: usage / limit < 1/2, < 4/5.
  if (usage < limit / 2) return AppMemoryUsageLevel::Low;
  if (usage < limit / 5 * 4) return AppMemoryUsageLevel::Medium;
  return AppMemoryUsageLevel::High;
}

}  // namespace Platform::Imaging
