#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Value.h"

namespace Platform::Storage::detail {

// The kinds a setting can hold: text, bool, 8- to 64-bit integers, float, double, a date-time
// (std::chrono::system_clock::time_point) and a GUID (Platform::Security::Guid).
bool IsSupportedSetting(const Runtime::Value& value);

// The tree of settings containers behind ApplicationDataContainer, kept in one JSON file.
//
// Every change is written before the call returns: the whole tree goes to "<file>.tmp", which is
// synced and renamed over the file, so a write cut off half-way leaves the old file whole. A change
// that cannot be written is undone and its error raised. Loading takes what it can: a value or
// container that does not read is skipped; a file that does not parse is set aside as
// "<file>.corrupt.<n>" (the five newest kept, one line to the diagnostic trace) and the temporary
// file is used when it is whole, else the store starts empty.
// One store per file is shared by everyone in the process; a mutex guards it.
class SettingsStore {
 public:
  using Path = std::vector<std::string>;

  static std::shared_ptr<SettingsStore> ForFile(const std::filesystem::path& file);
  explicit SettingsStore(std::filesystem::path file);

  bool ContainerExists(const Path& container);
  // Creates it when missing.
  void EnsureContainer(const Path& container);
  void DeleteContainer(const Path& container);
  std::vector<std::string> ContainerNames(const Path& container);

  std::optional<Runtime::Value> Lookup(const Path& container, const std::string& key);
  std::vector<std::string> Keys(const Path& container);
  // True when a value was replaced.
  bool Insert(const Path& container, const std::string& key, Runtime::Value value);
  bool Remove(const Path& container, const std::string& key);
  void Clear(const Path& container);

 private:
  struct Node {
    std::map<std::string, Runtime::Value> Values;
    std::map<std::string, std::unique_ptr<Node>> Containers;
  };

  Node& Find(const Path& container);
  void Load();
  void Persist();
  template <class Change, class Undo>
  void Apply(Change change, Undo undo);

  std::filesystem::path file_;
  std::mutex mutex_;
  Node root_;
};

}  // namespace Platform::Storage::detail
