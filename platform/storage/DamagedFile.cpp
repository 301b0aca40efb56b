/*
 * Renames a file to the next ".corrupt." number, takes its companions along and then deletes the
 * oldest copies. The main file moves first and decides the outcome: if that fails, companions and
 * earlier copies are left alone. Errors in the later steps are ignored, since the damaged file is
 * already out of the way.
 */
#include "platform/storage/DamagedFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Storage {

namespace fs = std::filesystem;

namespace {

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  return file.parent_path() / (file.filename().string() + std::string(suffix));
}

// link() refuses a name that exists where rename() would replace it. A file system without hard
// links gets a rename to a name just seen free.
bool MoveWithoutReplacing(const fs::path& from, const fs::path& to) {
  if (::link(from.c_str(), to.c_str()) == 0) return ::unlink(from.c_str()) == 0;
  if (errno == EEXIST) return false;
  std::error_code error;
  // A check that itself fails counts as a taken name, so the rename runs only when the name was
  // positively seen free.
  if (fs::exists(to, error) || error) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

// The numbers of the copies already set aside, oldest first.
std::vector<unsigned long long> EarlierCopies(const fs::path& file) {
  const std::string prefix = file.filename().string() + ".corrupt.";
  std::vector<unsigned long long> numbers;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(file.parent_path(), error)) {
    std::string name = entry.path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    std::string number = name.substr(prefix.size());
    // Eighteen digits fit an unsigned long long, so stoull cannot overflow. The digit test also
    // leaves out companions of earlier copies, such as "x.corrupt.3-wal".
    if (number.size() > 18 || number.find_first_not_of("0123456789") != std::string::npos) continue;
    numbers.push_back(std::stoull(number));
  }
  // Sorted as numbers, 10 comes after 9, and the caller can take back() as the highest.
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

}  // namespace

std::optional<fs::path> SetAsideDamagedFile(const fs::path& file, std::span<const std::string_view> companions,
                                            std::size_t keep) {
  auto copies = EarlierCopies(file);
  unsigned long long next = copies.empty() ? 1 : copies.back() + 1;
  auto copyOf = [&](unsigned long long number) { return WithSuffix(file, ".corrupt." + std::to_string(number)); };
  fs::path target = copyOf(next);
  if (!MoveWithoutReplacing(file, target)) return std::nullopt;
  std::error_code ignored;
  for (auto suffix : companions) {
    fs::path companion = WithSuffix(file, suffix);
    if (!fs::exists(companion, ignored)) continue;
    if (!MoveWithoutReplacing(companion, WithSuffix(target, suffix))) fs::remove(companion, ignored);
  }
  copies.push_back(next);
  // With keep 5 and copies 1 to 6, only i = 0 passes (0 + 5 < 6) and copy 1 goes. Adding keep,
  // instead of subtracting it from the size, avoids unsigned wraparound when there are fewer
  // copies than keep.
  for (std::size_t i = 0; i + keep < copies.size(); ++i) {
    fs::remove(copyOf(copies[i]), ignored);
    for (auto suffix : companions) fs::remove(WithSuffix(copyOf(copies[i]), suffix), ignored);
  }
  return target;
}

}  // namespace Platform::Storage
