#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Object.h"
#include "platform/runtime/Value.h"

namespace Platform::Storage {

namespace detail {
class SettingsStore;
}

enum class ApplicationDataCreateDisposition { Always = 0, Existing = 1 };

// The values of one settings container: typed scalars under text keys. A value is one of
// std::string, bool, std::int8_t … std::uint64_t, float, double,
// std::chrono::system_clock::time_point or Platform::Security::Guid (a long long is kept as
// std::int64_t). Reads are strict: a value read as another type fails with InvalidCastException.
// Every change is on disk when the call returns; a change that cannot be written fails and
// changes nothing. Safe from several threads.
class ApplicationDataContainerSettings {
 public:
  std::size_t Size() const;
  bool HasKey(const std::string& key) const;
  bool ContainsKey(const std::string& key) const { return HasKey(key); }
  // Null (an empty Value) for an absent key.
  Runtime::Value Lookup(const std::string& key) const;
  std::optional<Runtime::Value> TryGetValue(const std::string& key) const;
  template <class T>
  T Get(const std::string& key) const {
    return Lookup(key).As<T>();
  }
  std::vector<std::string> Keys() const;

  // Adds or replaces; true when it replaced. A null value removes the key. A value of another
  // kind fails with NotSupportedException and stores nothing.
  bool Insert(const std::string& key, Runtime::Value value);
  // Fails with an argument error when the key is present.
  void Add(const std::string& key, Runtime::Value value);
  bool Remove(const std::string& key);
  void Clear();

 private:
  friend class ApplicationDataContainer;
  ApplicationDataContainerSettings(std::shared_ptr<detail::SettingsStore> store,
                                   std::vector<std::string> path)
      : store_(std::move(store)), path_(std::move(path)) {}
  std::shared_ptr<detail::SettingsStore> store_;
  std::vector<std::string> path_;
};

// A named container of settings values and further containers, persisted in one file per
// application (ApplicationData::LocalSettings). Handles on the same file share one store while
// any of them lives; the next handle after all are gone reads the file again. Using a container
// after it was deleted fails with InvalidOperationException.
class ApplicationDataContainer : public Runtime::Object {
 public:
  // The root container of the settings file at `file`.
  static std::shared_ptr<ApplicationDataContainer> OpenRoot(const std::filesystem::path& file);

  // "" for the root.
  std::string Name() const { return path_.empty() ? std::string() : path_.back(); }
  std::map<std::string, std::shared_ptr<ApplicationDataContainer>> Containers() const;
  // Existing: fails with KeyNotFoundException when there is no such container.
  std::shared_ptr<ApplicationDataContainer> CreateContainer(const std::string& name,
                                                            ApplicationDataCreateDisposition disposition);
  // Deletes it with everything in it; nothing happens when there is none.
  void DeleteContainer(const std::string& name);
  ApplicationDataContainerSettings Values() const { return ApplicationDataContainerSettings(store_, path_); }

 private:
  ApplicationDataContainer(std::shared_ptr<detail::SettingsStore> store, std::vector<std::string> path)
      : store_(std::move(store)), path_(std::move(path)) {}
  std::vector<std::string> ChildPath(const std::string& name) const;

  std::shared_ptr<detail::SettingsStore> store_;
  std::vector<std::string> path_;
};

}  // namespace Platform::Storage
