/*
 * Supplies ApplicationLanguages with a load and a save function backed by one settings value. The
 * empty string stands for no choice both ways: Load returns it when no text is stored, and Save
 * removes the key for it.
 */
#include "platform/storage/LanguageOverrideStore.h"

#include <string>

#include "platform/globalization/ApplicationLanguages.h"
#include "platform/storage/ApplicationData.h"
#include "platform/storage/ApplicationDataContainer.h"

namespace Platform::Storage {

namespace {

constexpr const char* ContainerName = "Platform";
constexpr const char* Key = "PrimaryLanguageOverride";

// Fetched anew for each call, and the container is created if missing, so Load needs no earlier
// Save.
ApplicationDataContainerSettings Values() {
  return ApplicationData::LocalSettings()
      ->CreateContainer(ContainerName, ApplicationDataCreateDisposition::Always)
      ->Values();
}

std::string Load() {
  auto value = Values().Lookup(Key);
  // Anything but a text (a hand-edited file) counts as no choice.
  auto text = value.TryGet<std::string>();
  return text ? *text : std::string();
}

void Save(const std::string& language) {
  if (language.empty())
    Values().Remove(Key);
  else
    Values().Insert(Key, language);
}

}  // namespace

void InstallLanguageOverrideStore() { Globalization::ApplicationLanguages::SetOverrideStore(Load, Save); }

}  // namespace Platform::Storage
