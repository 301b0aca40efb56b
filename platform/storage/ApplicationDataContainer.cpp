/*
 * Gives dictionary-like access to nested settings containers kept in a store. Containers and their
 * settings work by passing the store a path of names: OpenRoot starts at the empty path, and
 * ChildPath adds one name per level. Child containers are given the same store as their parent.
 * Names are checked when a value is inserted or a container is created or deleted, while lookups
 * and Remove pass the key on as given.
 */
#include "platform/storage/ApplicationDataContainer.h"

#include <cstdint>

#include "platform/runtime/Exceptions.h"
#include "platform/storage/SettingsStore.h"

namespace Platform::Storage {

using Runtime::Value;

namespace {

// Key and container names are limited as the platform limits them.
constexpr std::size_t MaxNameLength = 255;

void CheckName(const std::string& name, const char* parameter) {
  if (name.empty()) throw Runtime::ArgumentException("The name must not be empty.", parameter);
  // size() counts bytes: 255 pass and 256 throw, and a non-ASCII letter in UTF-8 uses more than
  // one.
  if (name.size() > MaxNameLength)
    throw Runtime::ArgumentException("The name is longer than 255 characters.", parameter);
}

// The one width each integer has in the store, whatever spelling of the type the caller used.
Value Normalised(Value value) {
  // Where std::int64_t is long, long long is a separate type of the same width, so it is converted
  // to keep one stored type.
  if (auto wide = value.TryGet<long long>()) return static_cast<std::int64_t>(*wide);
  if (auto wide = value.TryGet<unsigned long long>()) return static_cast<std::uint64_t>(*wide);
  return value;
}

}  // namespace

std::size_t ApplicationDataContainerSettings::Size() const { return store_->Keys(path_).size(); }

bool ApplicationDataContainerSettings::HasKey(const std::string& key) const {
  return store_->Lookup(path_, key).has_value();
}

Value ApplicationDataContainerSettings::Lookup(const std::string& key) const {
  auto found = store_->Lookup(path_, key);
  // A missing key gives an empty Value; TryGetValue reports it as nullopt instead.
  return found ? *found : Value();
}

std::optional<Value> ApplicationDataContainerSettings::TryGetValue(const std::string& key) const {
  return store_->Lookup(path_, key);
}

std::vector<std::string> ApplicationDataContainerSettings::Keys() const { return store_->Keys(path_); }

bool ApplicationDataContainerSettings::Insert(const std::string& key, Value value) {
  CheckName(key, "key");
  // Storing an empty value means removing the key, and false says that nothing was inserted.
  if (value.IsEmpty()) {
    Remove(key);
    return false;
  }
  // Must come before the support check, so that the check and the store both see the normalised
  // type.
  value = Normalised(std::move(value));
  if (!detail::IsSupportedSetting(value))
    throw Runtime::NotSupportedException("Data of this type is not supported: " + value.TypeName());
  return store_->Insert(path_, key, std::move(value));
}

void ApplicationDataContainerSettings::Add(const std::string& key, Value value) {
  if (HasKey(key))
    throw Runtime::ArgumentException("An item with the same key has already been added.", "key");
  Insert(key, std::move(value));
}

bool ApplicationDataContainerSettings::Remove(const std::string& key) { return store_->Remove(path_, key); }

void ApplicationDataContainerSettings::Clear() { store_->Clear(path_); }

std::shared_ptr<ApplicationDataContainer> ApplicationDataContainer::OpenRoot(
    const std::filesystem::path& file) {
  return std::shared_ptr<ApplicationDataContainer>(
      new ApplicationDataContainer(detail::SettingsStore::ForFile(file), {}));
}

std::vector<std::string> ApplicationDataContainer::ChildPath(const std::string& name) const {
  auto path = path_;
  // Works on a copy, so path_ stays as it is: child "b" of {"a"} gets {"a", "b"}.
  path.push_back(name);
  return path;
}

std::map<std::string, std::shared_ptr<ApplicationDataContainer>> ApplicationDataContainer::Containers()
    const {
  std::map<std::string, std::shared_ptr<ApplicationDataContainer>> containers;
  // The map is a snapshot of the names: a container created later does not appear in it.
  for (const auto& name : store_->ContainerNames(path_))
    containers[name] =
        std::shared_ptr<ApplicationDataContainer>(new ApplicationDataContainer(store_, ChildPath(name)));
  return containers;
}

std::shared_ptr<ApplicationDataContainer> ApplicationDataContainer::CreateContainer(
    const std::string& name, ApplicationDataCreateDisposition disposition) {
  CheckName(name, "name");
  auto path = ChildPath(name);
  // Existing only opens, and throws for an absent container; any other disposition has the store
  // ensure that the container is there.
  if (disposition == ApplicationDataCreateDisposition::Existing) {
    if (!store_->ContainerExists(path))
      throw Runtime::KeyNotFoundException("There is no settings container \"" + name + "\".");
  } else {
    store_->EnsureContainer(path);
  }
  return std::shared_ptr<ApplicationDataContainer>(new ApplicationDataContainer(store_, std::move(path)));
}

void ApplicationDataContainer::DeleteContainer(const std::string& name) {
  CheckName(name, "name");
  store_->DeleteContainer(ChildPath(name));
}

}  // namespace Platform::Storage
