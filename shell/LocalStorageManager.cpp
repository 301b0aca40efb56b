/*
 * Carries out the store operations beneath the header's templates, which convert between T and the
 * stored value. Each call opens the container and performs one operation, with no state kept here
 * between calls.
 */
#include "shell/LocalStorageManager.h"

#include "platform/storage/ApplicationData.h"
#include "platform/storage/ApplicationDataContainer.h"
#include "shell/LocalStorageKey.h"

namespace AppModel {

namespace {

using Platform::Storage::ApplicationData;
using Platform::Storage::ApplicationDataContainerSettings;
using Platform::Storage::ApplicationDataCreateDisposition;

// Opened anew each time, so that the settings follow the local folder wherever it is pointed.
ApplicationDataContainerSettings Values() {
  return ApplicationData::LocalSettings()
      ->CreateContainer(std::string(LocalStorageKey::LumivaContainerKey),
                        ApplicationDataCreateDisposition::Always)
      ->Values();
}

}  // namespace

// Errors are let through, since SetValue is what swallows them.
void LocalStorageManager::Store(std::string_view key, Platform::Runtime::Value value) {
  Values().Insert(std::string(key), std::move(value));
}

// An empty result is how TryGetValue recognises an absent key.
Platform::Runtime::Value LocalStorageManager::Lookup(std::string_view key) {
  return Values().Lookup(std::string(key));
}

bool LocalStorageManager::RemoveValue(std::string_view key) { return Values().Remove(std::string(key)); }

// A later GetValue is a separate lookup, and another thread may remove the key in between;
// TryGetValue answers both with one.
bool LocalStorageManager::ContainsKey(std::string_view key) { return Values().HasKey(std::string(key)); }

}  // namespace AppModel
