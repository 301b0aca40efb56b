#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/threading/Task.h"
#include "start/preferences/AppSettingsViewModel.h"

namespace Lumiva::ViewModels::AppSettingsExplorers {

// The language panel: the user-interface languages by display name, in display order, with the
// culture code stored under the local setting "CultureString" (empty: the system's languages).
// The culture applies at the next start, so a choice ends with the offer of a restart.
// User-interface thread.
class LanguagesViewModel : public AppSettingsViewModel {
 public:
  using LanguageList = std::vector<std::pair<std::string, std::string>>;

  LanguagesViewModel();

  const LanguageList& Languages() const { return languages_; }
  void Languages(LanguageList value) { SetProperty(languages_, std::move(value), "Languages"); }

  // The display name whose code equals the current primary language override exactly ("" is the
  // system language); none when no code does ("de-DE").
  std::optional<std::string> CurrentLanguage() const;

  // Asks, stores the choice and offers the restart. A name not in the list does nothing but a log
  // entry; a question not confirmed stores nothing.
  Platform::Threading::Task<void> LanguageItemClick(std::string displayName);

 private:
  LanguageList languages_;
};

}  // namespace Lumiva::ViewModels::AppSettingsExplorers
